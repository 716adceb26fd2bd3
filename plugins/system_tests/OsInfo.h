#pragma once

#include "MissingReasons.h"

#include <optional>
#include <string>

namespace SystemTests
{
/// What the operating system says about itself. A field the system does not expose stays empty.
struct OsInfo
{
    std::optional<std::string> family;               ///< "linux", "windows", ... (lower case)
    std::optional<std::string> name;                 ///< display name, e.g. the distribution's pretty name
    std::optional<std::string> distributionId;       ///< the distribution's short id, e.g. "debian"
    std::optional<std::string> distributionVersion;  ///< the distribution's version text, e.g. "12"
    std::optional<std::string> kernelName;           ///< e.g. "Linux"
    std::optional<std::string> kernelRelease;        ///< e.g. "6.1.0-18-amd64"
    std::optional<std::string> architecture;         ///< the machine name, e.g. "x86_64", "aarch64"
    /// The version of the operating system proper (the kernel on Linux), which is what a
    /// requirement on the system version is judged against.
    std::optional<unsigned int> versionMajor;
    std::optional<unsigned int> versionMinor;
    MissingReasons missing;  ///< why a field stayed empty, by result key
};

/// Measures this machine's operating system.
OsInfo MeasureOs();
}  // namespace SystemTests
