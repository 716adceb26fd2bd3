#pragma once

#include "detectionapi/Export.h"

#include <string>

namespace ParametersInternal
{
/// Formats one number the way the parameters display it: into a 256-byte buffer with a
/// length-bounded formatter, then into the text. A longer result is cut at the buffer's end.
void FormatNumber(std::string& text, const char* format, ...) DETECTIONAPI_PRINTF(2, 3);
}
