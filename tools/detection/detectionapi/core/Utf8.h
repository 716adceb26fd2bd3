#pragma once

#include "detectionapi/Export.h"

#include <string>

namespace Detection
{
/// Whether text is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
DETECTIONAPI_EXPORT bool IsUtf8(const std::string& text);

/// text with every byte that does not begin or continue a well-formed UTF-8 sequence replaced by
/// U+FFFD (EF BF BD).
DETECTIONAPI_EXPORT std::string ReplaceInvalidUtf8(const std::string& text);
}  // namespace Detection
