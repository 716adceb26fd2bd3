#pragma once

#include <string>

namespace Platform
{

/// The full file name of the process's own executable (not of the library), of whatever length;
/// empty when the system does not tell it.
std::string GetExecutablePath();

/// The directory of the process's own executable, ending in the path separator, so that a file
/// name appended to it names a file beside the executable; empty when the system does not tell it.
std::string GetExecutableDirectory();

}  // namespace Platform
