#pragma once

#include <string>

namespace DetectHost
{
/// Whether text is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsUtf8(const std::string& text);

/// text with every byte that does not begin or continue a well-formed UTF-8 sequence replaced by
/// U+FFFD (EF BF BD).
std::string ReplaceInvalidUtf8(const std::string& text);
}  // namespace DetectHost
