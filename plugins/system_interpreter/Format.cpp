#include "Format.h"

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
}  // namespace SystemInterpreter
