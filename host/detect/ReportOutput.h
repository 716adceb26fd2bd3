#pragma once

#include <string>

namespace DetectHost
{
/// Writes text to the file at path whole or not at all: into a temporary file beside it, which
/// then replaces path in one step, so a reader (the node exporter's textfile collector) sees the
/// old content or the new, never a part. The temporary name starts with "." and ends in ".tmp",
/// which the collector skips. Returns false, with the reason in error, when it fails; path is
/// then unchanged and no temporary file is left.
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& error);

/// Writes text to standard output and flushes it; false when either fails, with the system's
/// reason in *reason when it is given (a full disk, a pipe without a reader while SIGPIPE is
/// ignored).
bool WriteStandardOutput(const std::string& text, std::string* reason = nullptr);
}  // namespace DetectHost
