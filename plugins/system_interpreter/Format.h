#pragma once

#include "detectionapi/Export.h"

#include <cstdarg>
#include <string>

namespace SystemInterpreter
{
/// The printf expansion of format, however long.
std::string Format(const char* format, ...) DETECTIONAPI_PRINTF(1, 2);

/// The same with the arguments of a caller's list, which is left as it was.
std::string FormatList(const char* format, va_list arguments) DETECTIONAPI_PRINTF(1, 0);
}  // namespace SystemInterpreter
