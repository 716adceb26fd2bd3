#include "detectionapi/resultdatabase/internal/ExpandedKey.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace Detection
{
ExpandedKey::ExpandedKey(const char* format, va_list* args, std::size_t extra, bool keepOverlong)
    : m_Data(m_Stack), m_Length(0), m_Fits(false)
{
    m_Stack[0] = '\0';
    const std::size_t formatLength = std::strlen(format);
    // Most keys come as "%s" and one text: that text is the expansion, without a formatter.
    const char* text = nullptr;
    if (std::strcmp(format, "%s") == 0)
    {
        va_list copy;
        va_copy(copy, *args);
        text = va_arg(copy, const char*);
        va_end(copy);
    }
    int length = 0;
    if (text != nullptr)
    {
        const std::size_t textLength = std::strlen(text);
        const std::size_t kept = textLength < sizeof m_Stack ? textLength : sizeof m_Stack - 1;
        std::memcpy(m_Stack, text, kept);
        m_Stack[kept] = '\0';
        length = textLength > static_cast<std::size_t>(INT_MAX) ? -1 : static_cast<int>(textLength);
    }
    else
    {
        va_list copy;
        va_copy(copy, *args);
        length = std::vsnprintf(m_Stack, sizeof m_Stack, format, copy);
        va_end(copy);
    }
    if (length < 0)
        return;

    m_Fits = static_cast<std::size_t>(length) < formatLength + extra;
    if (!m_Fits && !keepOverlong)
        return;
    m_Length = static_cast<std::size_t>(length);
    if (m_Length < sizeof m_Stack)
        return;

    if (text != nullptr)
        m_Heap.assign(text, m_Length);
    else
    {
        m_Heap.resize(m_Length);
        va_list copy;
        va_copy(copy, *args);
        std::vsnprintf(&m_Heap[0], m_Length + 1, format, copy);
        va_end(copy);
    }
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
