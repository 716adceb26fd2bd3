#pragma once

// The colour text form, stated apart from the library's parser so that the two can be compared.

#include <regex>
#include <string>

namespace FuzzSupport
{

/// Whether the text is four numbers of one to three digits, each at most 255, separated by
/// commas and nothing else; if so, their values.
inline bool IsColourText(const std::string& text, unsigned (&channels)[4])
{
    static const std::regex form("([0-9]{1,3}),([0-9]{1,3}),([0-9]{1,3}),([0-9]{1,3})");
    std::smatch match;
    if (!std::regex_match(text, match, form))
        return false;
    for (int i = 0; i < 4; ++i)
    {
        channels[i] = static_cast<unsigned>(std::stoul(match[i + 1].str()));
        if (channels[i] > 255)
            return false;
    }
    return true;
}

}  // namespace FuzzSupport
