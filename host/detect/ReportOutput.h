#pragma once

#include <string>

namespace DetectHost
{
/// Writes the report where path leads, decided by what the path names, never over it:
/// - nothing yet, or a regular file: written whole or not at all, into a temporary file made
///   exclusively beside it, which then replaces path in one step, so a reader (the node
///   exporter's textfile collector) sees the old content or the new, never a part. The
///   temporary name starts with "." and ends in ".tmp", which the collector skips. A new file
///   gets the default mode under the umask; a replaced file keeps its mode and owner, and one
///   whose owner the caller cannot keep is truncated and written in place instead;
/// - a symbolic link: followed, its target treated the same way (the link stays);
/// - one of the process's own descriptors (/dev/stdout, /dev/fd/N, /proc/self/fd/N): written
///   to that descriptor as it is open (appending where it appends, a pipe as a pipe);
/// - a character device, a FIFO or a socket (NUL, CON and \\.\ names on Windows): written
///   directly; a folder or a block device is refused.
/// Returns false, with "cannot write the report to <path>: <the system's reason>" in error,
/// when it fails; a replaced path is then unchanged and no temporary file is left.
bool WriteReportFile(const std::string& path, const std::string& text, std::string& error);

/// false, with the reason, for a path no report is written to (a folder, a block device):
/// checked before the run.
bool AcceptableReportPath(const std::string& path, std::string& error);

/// Writes text to standard output and flushes it; false when either fails, with the system's
/// reason in *reason when it is given (a full disk, a pipe without a reader while SIGPIPE is
/// ignored).
bool WriteStandardOutput(const std::string& text, std::string* reason = nullptr);
}  // namespace DetectHost
