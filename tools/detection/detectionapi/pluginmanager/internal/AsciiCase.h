#pragma once

#include <string>

namespace PluginManagerAPI
{
namespace Internal
{
/// text with the ASCII letters A-Z lowered, every other byte kept (the C locale's rule, whatever
/// locale the host has chosen).
std::string ToLowerAscii(std::string text);

/// Orders names as a case-insensitive file system lists them: by their lower-cased bytes, and
/// names that differ only by case by their own bytes, so the order is total.
bool LessIgnoringCase(const std::string& left, const std::string& right);
}  // namespace Internal
}  // namespace PluginManagerAPI
