/*
 * Turns printf formats and localized patterns into strings. Format packs its variable arguments
 * and hands them to FormatList, which expands in two passes, one to measure and one to write. Text
 * works apart from both: it looks up a pattern and fills numbered placeholders by its own scan.
 */
#include "Format.h"

#include "detectionapi/localization/LocalizedString.h"

#include <cstdio>
#include <vector>

namespace SystemInterpreter
{
std::string FormatList(const char* format, va_list arguments)
{
    // vsnprintf uses up the list it is given, so each pass works on a copy.
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    // A negative length is a formatting error; it gives the same empty string as an empty
    // expansion.
    if (length <= 0)
        return std::string();
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    va_list writing;
    va_copy(writing, arguments);
    std::vsnprintf(text.data(), text.size(), format, writing);
    va_end(writing);
    return std::string(text.data(), static_cast<std::size_t>(length));
}

std::string Format(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string text = FormatList(format, arguments);
    va_end(arguments);
    return text;
}
std::string Text(const char* key, const char* english, std::initializer_list<std::string> arguments)
{
    const std::string entry = GetLocalizedString(key);
    const std::string pattern = entry == key ? english : entry;
    // One pass: an argument that itself holds "{2}" (a path) is not filled in again.
    std::string text;
    for (std::size_t at = 0; at < pattern.size();)
    {
        const std::size_t close = pattern[at] == '{' ? pattern.find('}', at) : std::string::npos;
        const std::string number = close == std::string::npos ? std::string() : pattern.substr(at + 1, close - at - 1);
        // At most two digits, which keeps std::stoi within range; "{0}", "{123}" and "{x}" are
        // copied as they stand.
        const bool digits = !number.empty() && number.size() < 3 &&
                            number.find_first_not_of("0123456789") == std::string::npos;
        const std::size_t index = digits ? static_cast<std::size_t>(std::stoi(number)) : 0;
        if (index >= 1 && index <= arguments.size())
        {
            text += *(arguments.begin() + (index - 1));
            at = close + 1;
        }
        else
            text += pattern[at++];
    }
    return text;
}
}  // namespace SystemInterpreter
