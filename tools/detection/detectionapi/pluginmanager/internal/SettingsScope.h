#pragma once

#include <string>

namespace PluginManagerAPI
{
namespace Internal
{
/// The settings scope the host named for the process (SetSettingsScope); empty when it named
/// none. Read and written under the library's lock.
std::string& SettingsScope();

/// Whether scope is a registry path a scope may be: key names separated by single backslashes,
/// none empty, none longer than 255 characters, no control characters, 512 characters at most.
bool IsValidSettingsScope(const std::string& scope);
}  // namespace Internal
}  // namespace PluginManagerAPI
