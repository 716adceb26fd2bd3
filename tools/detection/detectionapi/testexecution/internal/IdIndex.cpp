#include "detectionapi/testexecution/internal/IdIndex.h"

#include <algorithm>

namespace Detection
{
namespace TestExecutionInternal
{
IdIndex::IdIndex(const std::vector<unsigned int>& ids)
{
    const std::size_t count = ids.size();
    if (count == 0)
        return;
    const auto [lowest, highest] = std::minmax_element(ids.begin(), ids.end());
    const std::uint64_t span = std::uint64_t{*highest} - *lowest + 1;
    // A direct array at most twice as long as the list: no larger than the hashed table would be.
    if (span <= 2 * std::uint64_t{count})
    {
        m_Direct = true;
        m_Lowest = *lowest;
        m_Positions.assign(static_cast<std::size_t>(span), Empty);
        for (std::size_t position = count; position-- > 0;)  // backwards: the first position wins
            m_Positions[ids[position] - m_Lowest] = static_cast<std::uint32_t>(position);
        return;
    }

    // At most half full, so that probe runs stay short.
    std::size_t capacity = 2;
    while (capacity < 2 * count)
    {
        capacity *= 2;
        --m_Shift;
    }
    --m_Shift;
    m_Slots.assign(capacity, Slot{0, Empty});
    m_Mask = capacity - 1;
    for (std::size_t position = 0; position < count; ++position)
        InsertHashed(ids[position], static_cast<std::uint32_t>(position));
}

std::size_t IdIndex::Home(unsigned int id) const
{
    // Multiplicative hashing: the top bits of the product spread identities that share their low
    // bits over the whole table.
    return static_cast<std::size_t>(static_cast<std::uint32_t>(id * 2654435769u) >> m_Shift) & m_Mask;
}

void IdIndex::InsertHashed(unsigned int id, std::uint32_t position)
{
    for (std::size_t slot = Home(id);; slot = (slot + 1) & m_Mask)
    {
        if (m_Slots[slot].position == Empty)
        {
            m_Slots[slot] = Slot{id, position};
            return;
        }
        if (m_Slots[slot].id == id)
            return;
    }
}

std::size_t IdIndex::FindHashed(unsigned int id) const
{
    if (m_Slots.empty())
        return NotFound;
    for (std::size_t slot = Home(id);; slot = (slot + 1) & m_Mask)
    {
        if (m_Slots[slot].position == Empty)
            return NotFound;
        if (m_Slots[slot].id == id)
            return m_Slots[slot].position;
    }
}
}  // namespace TestExecutionInternal
}  // namespace Detection
