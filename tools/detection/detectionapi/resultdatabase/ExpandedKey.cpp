/*
 * Expands a printf key format in up to two passes: the first fills the stack buffer and measures
 * the full length, the second runs on the heap only when the text and its terminator exceed that
 * buffer.
 */
#include "detectionapi/resultdatabase/internal/ExpandedKey.h"

#include <cstdio>
#include <cstring>

namespace Detection
{
ExpandedKey::ExpandedKey(const char* format, va_list* args, std::size_t extra, bool keepOverlong)
    : m_Data(m_Stack), m_Length(0), m_Fits(false)
{
    m_Stack[0] = '\0';
    va_list copy;
    va_copy(copy, *args);
    const int length = std::vsnprintf(m_Stack, sizeof m_Stack, format, copy);
    va_end(copy);
    if (length < 0)
        return;

    // With a 10-character format and extra 512, a key of 521 characters fits and one of 522 does
    // not.
    m_Fits = static_cast<std::size_t>(length) < std::strlen(format) + extra;
    if (!m_Fits && !keepOverlong)
        return;
    m_Length = static_cast<std::size_t>(length);
    if (m_Length < sizeof m_Stack)
        return;

    m_Heap.resize(m_Length);
    // The first pass used up its copy, so this one needs a fresh start.
    va_copy(copy, *args);
    std::vsnprintf(&m_Heap[0], m_Length + 1, format, copy);
    va_end(copy);
    m_Data = &m_Heap[0];
}

void ExpandedKey::FoldToLowerCase()
{
    // Only A to Z, as tolower does in the default locale; no locale can change stored keys.
    for (std::size_t i = 0; i < m_Length; ++i)
    {
        if (m_Data[i] >= 'A' && m_Data[i] <= 'Z')
            m_Data[i] = static_cast<char>(m_Data[i] - 'A' + 'a');
    }
}
}  // namespace Detection
