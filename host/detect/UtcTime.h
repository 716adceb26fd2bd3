#pragma once

#include <ctime>
#include <string>

namespace DetectHost
{
/// time as UTC in the report's form, "2024-01-31T12:01:02Z". Computed from the count of seconds
/// alone: the C library's conversion reads the time zone database first (a file per run) even
/// when asked for UTC.
std::string UtcText(std::time_t time);
}  // namespace DetectHost
