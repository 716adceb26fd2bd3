#include "detectionapi/testexecution/internal/IdIndex.h"

namespace Detection
{
namespace TestExecutionInternal
{
IdIndex::IdIndex(std::size_t count) : m_Shift(32)
{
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
}

std::size_t IdIndex::Home(unsigned int id) const
{
    // Multiplicative hashing: identities are often consecutive numbers, and the top bits of the
    // product spread them over the whole table.
    return static_cast<std::size_t>(static_cast<std::uint32_t>(id * 2654435769u) >> m_Shift) & m_Mask;
}

void IdIndex::Insert(unsigned int id, std::size_t position)
{
    for (std::size_t slot = Home(id);; slot = (slot + 1) & m_Mask)
    {
        if (m_Slots[slot].position == Empty)
        {
            m_Slots[slot] = Slot{id, static_cast<std::uint32_t>(position)};
            return;
        }
        if (m_Slots[slot].id == id)
            return;
    }
}

std::size_t IdIndex::Find(unsigned int id) const
{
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
