#pragma once

#include <string>

namespace DetectHost
{
/// The folder of the host's installed data (display texts, profiles, the report's schema), found
/// relative to the program's own file as the installed tree is laid out, whatever the working
/// directory; empty when the system does not tell where the program is.
std::string DataFolder();

/// The data file name: in DataFolder() when it is there, else beside the program (where the
/// library looks for its localization file by default), so that a program copied together with
/// its files still finds them.
std::string DataFile(const std::string& name);
}  // namespace DetectHost
