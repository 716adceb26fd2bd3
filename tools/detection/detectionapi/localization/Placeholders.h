#pragma once

#include <optional>
#include <string>

namespace Detection
{
/// pattern with each "{name}" for which value(name) answers a text replaced by that text: the
/// one placeholder syntax of the display texts, for hosts and plug-ins alike. A "{" without a "}"
/// after it, and a name that value does not know (it answers std::nullopt), stay as written. One
/// pass: a text filled in is not looked at again, so a value that itself holds "{name}" (a path)
/// is never filled in twice.
template <class Value>
std::string FillPlaceholders(const std::string& pattern, Value value)
{
    std::string text;
    for (std::size_t at = 0; at < pattern.size();)
    {
        const std::size_t close = pattern[at] == '{' ? pattern.find('}', at) : std::string::npos;
        std::optional<std::string> filled;
        if (close != std::string::npos)
            filled = value(pattern.substr(at + 1, close - at - 1));
        if (filled)
        {
            text += *filled;
            at = close + 1;
        }
        else
            text += pattern[at++];
    }
    return text;
}
}  // namespace Detection
