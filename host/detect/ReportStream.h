#pragma once

#include <string>

// Standard output carries the report. A write that fails there (a full disk, a closed pipe with
// SIGPIPE ignored) must not end in the verdict's exit status as if the report had been read.
namespace DetectHost
{
/// Writes text to standard output, remembering why the first failed write failed.
void WriteReport(const std::string& text);

/// Flushes standard output: true when every write of the report reached it; otherwise false
/// with the system's reason in reason.
bool FinishReport(std::string& reason);
}  // namespace DetectHost
