/*
 * Expands printf formats and localized patterns into strings. Format packs its variable arguments
 * into a list and leaves the work to FormatList, while Text goes another way, through numbered
 * placeholders, and never reaches printf.
 */
#include "Format.h"

#include "detectionapi/localization/LocalizedString.h"
#include "detectionapi/localization/Placeholders.h"

#include <cstdio>
#include <optional>
#include <vector>

namespace SystemInterpreter
{
std::string FormatList(const char* format, va_list arguments)
{
    // Each vsnprintf pass uses up the list it is given, so measuring and writing both work on
    // copies.
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    // Zero is an empty expansion and a negative length a formatting error; both give an empty
    // text.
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
    // A lookup that hands back the key itself counts as no entry.
    const std::string pattern = entry == key ? english : entry;
    // "{1}", "{2}", ...: one or two digits naming an argument.
    return Detection::FillPlaceholders(pattern, [&](const std::string& number) -> std::optional<std::string> {
        const bool digits = !number.empty() && number.size() < 3 &&
                            number.find_first_not_of("0123456789") == std::string::npos;
        // Two digits at most keep stoi in range. "{0}" and non-numbers end as index 0 and get no
        // replacement, while "{2}" takes the element at offset 1.
        const std::size_t index = digits ? static_cast<std::size_t>(std::stoi(number)) : 0;
        if (index < 1 || index > arguments.size())
            return std::nullopt;
        return *(arguments.begin() + (index - 1));
    });
}
}  // namespace SystemInterpreter
