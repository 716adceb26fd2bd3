#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Detection
{
namespace TestExecutionInternal
{
/// Positions of plug-in identities, looked up in constant time. A loading with many tests
/// resolves every declared dependency here, so there is no node per entry (an allocation and a
/// cache miss each): identities that lie close together, as a module's usually do, index one flat
/// array directly; scattered ones go into one flat table with open addressing.
class IdIndex
{
public:
    /// What Find answers for an identity that is not in the list.
    static constexpr std::size_t NotFound = static_cast<std::size_t>(-1);

    /// The index of ids: each identity maps to its first position in the list.
    explicit IdIndex(const std::vector<unsigned int>& ids);

    /// The first position of id in the list, or NotFound.
    std::size_t Find(unsigned int id) const
    {
        if (m_Direct)
        {
            const std::uint64_t offset = std::uint64_t{id} - m_Lowest;
            if (offset >= m_Positions.size())
                return NotFound;
            return m_Positions[offset] == Empty ? NotFound : m_Positions[offset];
        }
        return FindHashed(id);
    }

private:
    struct Slot
    {
        unsigned int id;
        std::uint32_t position;  // Empty marks a free slot
    };
    static constexpr std::uint32_t Empty = static_cast<std::uint32_t>(-1);

    void InsertHashed(unsigned int id, std::uint32_t position);
    std::size_t FindHashed(unsigned int id) const;
    std::size_t Home(unsigned int id) const;

    bool m_Direct = false;
    unsigned int m_Lowest = 0;
    std::vector<std::uint32_t> m_Positions;  // direct: by identity - m_Lowest
    std::vector<Slot> m_Slots;               // hashed
    std::size_t m_Mask = 0;
    unsigned int m_Shift = 32;
};
}  // namespace TestExecutionInternal
}  // namespace Detection
