#pragma once

#include <string>

namespace DetectHost
{
/// The folder of the host's installed data (display texts, and what else ships with it), found
/// relative to the program's own file as the installed tree is laid out, whatever the working
/// directory; empty when the system does not tell where the program is.
std::string DataFolder();

/// The localization file the host uses when none is given: the one in DataFolder() when it is
/// there, else empty (the library's own default, beside the program, then applies).
std::string InstalledLocalizationFile();

/// The full file name of the running program; empty when the system does not tell it.
std::string ProgramPath();
}  // namespace DetectHost
