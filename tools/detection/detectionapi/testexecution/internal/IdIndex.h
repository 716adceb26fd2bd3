#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Detection
{
namespace TestExecutionInternal
{
/// Positions of plug-in identities, looked up in constant time. One flat table with open
/// addressing: a loading with many tests resolves every declared dependency here, and a node
/// per entry would cost an allocation and a cache miss each.
class IdIndex
{
public:
    /// What Find answers for an identity that was never inserted.
    static constexpr std::size_t NotFound = static_cast<std::size_t>(-1);

    /// An empty index with room for count identities.
    explicit IdIndex(std::size_t count);

    /// Records position for id, unless id is already recorded: the first position stays.
    void Insert(unsigned int id, std::size_t position);
    /// The position recorded for id, or NotFound.
    std::size_t Find(unsigned int id) const;

private:
    struct Slot
    {
        unsigned int id;
        std::uint32_t position;  // Empty marks a free slot
    };
    static constexpr std::uint32_t Empty = static_cast<std::uint32_t>(-1);

    std::size_t Home(unsigned int id) const;

    std::vector<Slot> m_Slots;
    std::size_t m_Mask;
    unsigned int m_Shift;
};
}  // namespace TestExecutionInternal
}  // namespace Detection
