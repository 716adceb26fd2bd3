#include "Format.h"

#include "detectionapi/localization/LocalizedString.h"

#include <cstdio>
#include <vector>

namespace SystemInterpreter
{
std::string FormatList(const char* format, va_list arguments)
{
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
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
    std::string text = entry == key ? english : entry;
    std::size_t number = 1;
    for (const std::string& argument : arguments)
    {
        const std::string marker = "{" + std::to_string(number++) + "}";
        for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + argument.size()))
            text.replace(at, marker.size(), argument);
    }
    return text;
}
}  // namespace SystemInterpreter
