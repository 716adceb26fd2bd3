#pragma once

#include <string>

#include "detectionapi/Export.h"

namespace InterpretationInternal
{
/// printf-style formatting into a string of whatever length the result needs.
std::string FormatText(const char* format, ...) DETECTIONAPI_PRINTF(1, 2);
}  // namespace InterpretationInternal
