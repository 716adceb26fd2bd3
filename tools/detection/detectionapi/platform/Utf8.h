#pragma once

// Well-formed UTF-8 (RFC 3629), the one table of the library: the registry store keeps such
// sequences readable in its files, and core/Utf8.h offers the check to hosts and plug-ins.

#include <cstddef>
#include <string>

namespace Platform
{
/// The length of the well-formed UTF-8 sequence at text[at]: 1 for an ASCII byte, 2 to 4 for a
/// sequence, 0 when none starts there (a stray continuation byte, an overlong form, a
/// surrogate, a code point past U+10FFFF, a sequence cut off by the end of text). The second
/// byte's range depends on the first.
inline std::size_t Utf8SequenceLength(const std::string& text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    if (first < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (first >= 0xC2 && first <= 0xDF)
        length = 2;
    else if (first >= 0xE0 && first <= 0xEF)
    {
        length = 3;
        low = first == 0xE0 ? 0xA0 : 0x80;
        high = first == 0xED ? 0x9F : 0xBF;
    }
    else if (first >= 0xF0 && first <= 0xF4)
    {
        length = 4;
        low = first == 0xF0 ? 0x90 : 0x80;
        high = first == 0xF4 ? 0x8F : 0xBF;
    }
    else
        return 0;
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    return length;
}
}  // namespace Platform
