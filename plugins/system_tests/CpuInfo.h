#pragma once

#include "MissingReasons.h"

#include <optional>
#include <set>
#include <string>

namespace SystemTests
{
/// What the processor offers. A field the system does not expose stays empty.
struct CpuInfo
{
    std::optional<std::string> name;             ///< the model name
    std::optional<std::string> vendor;           ///< e.g. "GenuineIntel", "AuthenticAMD", "ARM"
    std::optional<unsigned int> logicalCores;    ///< processors the system schedules on
    std::optional<unsigned int> physicalCores;   ///< distinct cores over all packages
    std::optional<unsigned int> packages;        ///< processor sockets
    std::optional<unsigned int> frequencyMHz;    ///< the highest rated clock of the cores
    /// The instruction-set features, in the canonical lower-case names of the feature tables
    /// (CpuFeatures.h), e.g. "sse3" and "neon" whatever the system calls them. Empty when the
    /// system does not tell.
    std::optional<std::set<std::string>> features;
    /// What this process may run on: the online processors within its cpuset and its affinity.
    /// Stored as logicalCores when empty; the usable processors follow from it and the quota.
    std::optional<unsigned int> allowedCores;
    /// The tightest CPU bandwidth limit of its cgroup, in thousandths of a processor; empty when
    /// none applies.
    std::optional<unsigned int> quotaMillicores;
    /// Physical cores of each kind, on machines whose processors are of two kinds.
    std::optional<unsigned int> performanceCores;
    std::optional<unsigned int> efficiencyCores;
    MissingReasons missing;  ///< why a field stayed empty, by result key
};

/// Measures this machine's processor.
CpuInfo MeasureCpu();
}  // namespace SystemTests
