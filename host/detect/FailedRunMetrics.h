#pragma once

#include <string>

namespace DetectHost
{
/// The metrics of a run whose detection failed at the time now (Unix seconds), carrying the
/// last success from the metrics file at previousPath, the one this document replaces: read
/// only when it is a regular file, and only its first MiB. An empty path or a file that is
/// missing, of another kind or without that series carries nothing.
std::string FailedRunMetrics(const std::string& previousPath, long long now);
}  // namespace DetectHost
