#pragma once

#include <cstddef>
#include <string>

namespace Platform
{

/// Reads the entry key of section from the profile (INI) file at path, as the system's private
/// profile reader does: section and key names compare case-insensitively, blanks around names
/// and values are dropped, a value in a matching pair of quotes loses them, lines starting with
/// ";" are comments, the first matching section and the first matching key in it win. A missing
/// file, section or key yields defaultText. The result is cut to bufferSize - 1 characters, the
/// room a buffer of bufferSize characters leaves beside its terminator.
std::string ReadProfileString(const std::string& section, const std::string& key, const std::string& defaultText,
                              std::size_t bufferSize, const std::string& path);

}  // namespace Platform
