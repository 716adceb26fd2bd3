#pragma once

#include <string>

namespace Platform
{
/// The value of the process's environment variable name into value; false, with value left
/// alone, when it is not set.
bool GetEnvironmentText(const char* name, std::string& value);

/// The character between the folders of a path list such as PATH on this platform.
char PathListSeparator();
}  // namespace Platform
