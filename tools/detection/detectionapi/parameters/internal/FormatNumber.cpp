/*
 * Formats into a fixed stack buffer; a formatting error, which vsnprintf reports as a negative
 * count, gives an empty text.
 */
#include "detectionapi/parameters/internal/FormatNumber.h"

#include <cstdarg>
#include <cstdio>

namespace ParametersInternal
{
void FormatNumber(std::string& text, const char* format, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    text.assign(written < 0 ? "" : buffer);
}
}
