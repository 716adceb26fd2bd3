#pragma once

#include <string>

// Where the report of --output goes, decided by what the path names (ReportOutput.h says how).
namespace DetectHost
{
namespace OutputFile
{
/// false, with the reason, when path names what no report is written to (a folder; a block
/// device on POSIX): told before the run.
bool Acceptable(const std::string& path, std::string& error);

/// Writes text where path leads; false with "cannot write the report to <path>: <reason>".
bool Write(const std::string& path, const std::string& text, std::string& error);
}  // namespace OutputFile
}  // namespace DetectHost
