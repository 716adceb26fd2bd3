#pragma once

#include <string>

namespace PluginCommon
{
/// The folder that stands for "/" for every file the measurements read: DETECTIONAPI_SYSROOT on
/// Linux when it is set and not empty (a recorded machine), else "" (the live system); always ""
/// on Windows.
std::string SystemRoot();

/// Whether DETECTIONAPI_SYSROOT names a recorded machine: then no system call that describes the
/// live machine (uname, sched_getaffinity) stands in for a file that is missing below it.
inline bool UnderSystemRoot()
{
    return !SystemRoot().empty();
}
}  // namespace PluginCommon
