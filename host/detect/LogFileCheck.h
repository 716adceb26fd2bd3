#pragma once

#include <string>

namespace DetectHost
{
/// Whether the log file at path can be written: opened (made when missing, its content kept)
/// and closed again; otherwise false with the system's reason. The library's log output keeps
/// quiet about a file it cannot open, so the host asks before the run.
bool CanWriteLogFile(const std::string& path, std::string& reason);

/// Whether the file at path is a regular file that can be opened for reading; otherwise false
/// with the reason ("it is not a regular file" for a folder or a device, else the system's).
bool CanReadFile(const std::string& path, std::string& reason);
}  // namespace DetectHost
