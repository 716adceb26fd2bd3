#include "detectionapi/parameters/DoubleZeroString.h"

#include <cstring>
#include <functional>
#include <stdexcept>

namespace
{
constexpr std::uint32_t kInitialCapacity = 256;
// The capacity doubles from 256; beyond this it could no longer be kept in 32 bits.
constexpr std::uint32_t kLargestCapacity = 0x80000000u;
}  // namespace

DoubleZeroString::DoubleZeroString() : m_Capacity(0), m_UsedLength(0)
{
    Empty();
}

// Copies take every entry from the entry list rather than re-reading the source buffer as a
// double-NUL list, which would lose every entry after the first empty one.
DoubleZeroString::DoubleZeroString(const DoubleZeroString& other)
    : m_EntryStarts(other.m_EntryStarts), m_Buffer(new char[kInitialCapacity]), m_Capacity(kInitialCapacity), m_UsedLength(0)
{
    // Two NULs, as Empty leaves them: a copy of an empty list must read as an empty list too.
    m_Buffer[0] = '\0';
    m_Buffer[1] = '\0';
    Grow(other.m_UsedLength);
    std::memcpy(m_Buffer.get(), other.m_Buffer.get(), other.m_UsedLength + 1);
    m_UsedLength = other.m_UsedLength;
}

DoubleZeroString& DoubleZeroString::operator=(const DoubleZeroString& other)
{
    if (this == &other)
        return *this;
    Empty();
    Grow(other.m_UsedLength);
    std::memcpy(m_Buffer.get(), other.m_Buffer.get(), other.m_UsedLength + 1);
    m_UsedLength = other.m_UsedLength;
    m_EntryStarts = other.m_EntryStarts;
    return *this;
}

DoubleZeroString::~DoubleZeroString() = default;

void DoubleZeroString::Add(const char* text)
{
    const std::size_t length = std::strlen(text);
    if (length >= kLargestCapacity - 1 - m_UsedLength)
        throw std::length_error("DoubleZeroString: list too long");
    const auto entryLength = static_cast<std::uint32_t>(length);

    // A text inside our own buffer moves with it when Grow replaces the buffer.
    const char* const begin = m_Buffer.get();
    const bool ownText = !std::less<const char*>()(text, begin) && std::less<const char*>()(text, begin + m_Capacity);
    const std::size_t ownOffset = ownText ? static_cast<std::size_t>(text - begin) : 0;

    Grow(m_UsedLength + entryLength + 1);
    const char* const source = ownText ? m_Buffer.get() + ownOffset : text;

    std::memmove(m_Buffer.get() + m_UsedLength, source, entryLength + 1);
    m_EntryStarts.push_back(m_UsedLength);
    m_UsedLength += entryLength + 1;
    m_Buffer[m_UsedLength] = '\0';
}

void DoubleZeroString::AddDoubleZero(const char* list)
{
    // Measure the source first: when it is our own buffer, every Add moves its end.
    std::size_t total = 0;
    while (list[total] != '\0')
        total += std::strlen(list + total) + 1;

    const char* const begin = m_Buffer.get();
    const bool ownList = !std::less<const char*>()(list, begin) && std::less<const char*>()(list, begin + m_Capacity);
    const std::size_t ownOffset = ownList ? static_cast<std::size_t>(list - begin) : 0;

    for (std::size_t position = 0; position < total;)
    {
        const char* const entry = (ownList ? m_Buffer.get() + ownOffset : list) + position;
        position += std::strlen(entry) + 1;
        Add(entry);
    }
}

void DoubleZeroString::Empty()
{
    std::vector<std::uint32_t>().swap(m_EntryStarts);
    DeleteBuffer();
    m_Capacity = kInitialCapacity;
    m_UsedLength = 0;
    m_Buffer.reset(new char[kInitialCapacity]);
    m_Buffer[0] = '\0';
    m_Buffer[1] = '\0';
}

const char* DoubleZeroString::Get(unsigned int index) const
{
    return index < m_EntryStarts.size() ? m_Buffer.get() + m_EntryStarts[index] : nullptr;
}

unsigned int DoubleZeroString::GetCount() const
{
    return static_cast<unsigned int>(m_EntryStarts.size());
}

int DoubleZeroString::Find(const char* text) const
{
    for (std::size_t i = 0; i < m_EntryStarts.size(); ++i)
    {
        if (std::strcmp(m_Buffer.get() + m_EntryStarts[i], text) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

unsigned int DoubleZeroString::Length(unsigned int index) const
{
    if (index >= m_EntryStarts.size())
        return 0;
    const std::uint32_t end = index + 1 < m_EntryStarts.size() ? m_EntryStarts[index + 1] : m_UsedLength;
    return end - m_EntryStarts[index] - 1;
}

unsigned int DoubleZeroString::Size() const
{
    return m_UsedLength + 1;
}

DoubleZeroString::operator const char*() const
{
    return m_Buffer.get();
}

void DoubleZeroString::Grow(unsigned int requiredSize)
{
    if (m_Capacity > requiredSize)
        return;
    std::uint32_t capacity = m_Capacity;
    while (capacity <= requiredSize)
        capacity *= 2;
    // One allocation for all doublings; the closing NUL comes along too, so a text that is the
    // empty string at the very end of our own buffer still reads as empty.
    std::unique_ptr<char[]> grown(new char[capacity]);
    std::memcpy(grown.get(), m_Buffer.get(), m_UsedLength + 1);
    m_Buffer = std::move(grown);
    m_Capacity = capacity;
}

void DoubleZeroString::DeleteBuffer()
{
    m_Buffer.reset();
}
