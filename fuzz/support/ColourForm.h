#pragma once

// The colour text form, stated apart from the library's parser so that the two can be compared.

#include <regex>
#include <string>

namespace FuzzSupport
{

/// Whether the text is four numbers of one to three digits, each at most 255, separated by
/// commas and nothing else; if so, their values go to `channels`, which is otherwise left alone.
inline bool IsColourText(const std::string& text, unsigned (&channels)[4])
{
    static const std::regex form("([0-9]{1,3}),([0-9]{1,3}),([0-9]{1,3}),([0-9]{1,3})");
    std::smatch match;
    if (!std::regex_match(text, match, form))
        return false;
    unsigned values[4];
    for (int i = 0; i < 4; ++i)
    {
        values[i] = static_cast<unsigned>(std::stoul(match[i + 1].str()));
        if (values[i] > 255)
            return false;
    }
    for (int i = 0; i < 4; ++i)
        channels[i] = values[i];
    return true;
}

}  // namespace FuzzSupport
