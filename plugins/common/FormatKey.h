#pragma once

// A key of the result key tables with its part (an index, "home") filled in, as the shipped test
// modules store them: FormatKey("gpu%u.memory.mib", 1) is "gpu1.memory.mib".

#include "detectionapi/Export.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace SystemKeys
{
inline std::string FormatKey(const char* format, ...) DETECTIONAPI_PRINTF(1, 2);

inline std::string FormatKey(const char* format, ...)
{
    char key[128];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(key, sizeof key, format, arguments);
    va_end(arguments);
    return key;
}
}  // namespace SystemKeys
