/*
 * Makes control characters in text visible as escapes. Both public functions share one walk that
 * repairs the UTF-8, decodes each code point and asks a predicate whether to escape or copy it;
 * only the predicate differs.
 */
#include "TerminalText.h"

#include "detectionapi/core/Utf8.h"

#include <cstdio>

namespace DetectHost
{
namespace
{
// "\x1b" for a character of ASCII, "\u202e" for one beyond.
std::string Escape(unsigned int point)
{
    char text[12];
    if (point < 0x80)
        std::snprintf(text, sizeof text, "\\x%02x", point);
    else
        std::snprintf(text, sizeof text, "\\u%04x", point);
    return text;
}

// Walks the well-formed UTF-8 of text, escaping what escaped(code point) picks.
template <class Picked>
std::string Escaped(const std::string& text, Picked escaped)
{
    // Must come first: the walk below trusts each lead byte for the length and reads the following
    // bytes without a bounds check.
    const std::string valid = Detection::ReplaceInvalidUtf8(text);
    std::string shown;
    shown.reserve(valid.size());
    for (std::size_t i = 0; i < valid.size();)
    {
        const auto lead = static_cast<unsigned char>(valid[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        // The mask keeps the lead byte's payload bits. For e2 80 ae, 0xe2 & 0x0f is 2, and two
        // six-bit steps give 0x80, then 0x202e.
        unsigned int point = length == 1 ? lead : lead & (0x7fu >> length);
        for (std::size_t k = 1; k < length; ++k)
            point = (point << 6) | (static_cast<unsigned char>(valid[i + k]) & 0x3fu);
        if (escaped(point))
            shown += Escape(point);
        else
            shown.append(valid, i, length);
        i += length;
    }
    return shown;
}

bool IsControl(unsigned int point)
{
    return point < 0x20 || (point >= 0x7f && point <= 0x9f);
}
}  // namespace

std::string TerminalSafe(const std::string& text)
{
    return Escaped(text, [](unsigned int point) {
        return IsControl(point) || (point >= 0x202a && point <= 0x202e) || (point >= 0x2066 && point <= 0x2069);
    });
}

std::string WithoutControls(const std::string& text)
{
    return Escaped(text, [](unsigned int point) { return IsControl(point) && point != '\t' && point != '\n'; });
}
}  // namespace DetectHost
