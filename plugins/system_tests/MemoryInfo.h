#pragma once

#include <cstdint>
#include "MissingReasons.h"

#include <optional>

namespace SystemTests
{
/// Main memory and swap space, in MiB (1024 * 1024 bytes). A field the system does not expose
/// stays empty.
struct MemoryInfo
{
    std::optional<std::uint64_t> totalMiB;      ///< physical memory usable by the system
    std::optional<std::uint64_t> availableMiB;  ///< physical memory available to new programs
    std::optional<std::uint64_t> swapTotalMiB;
    std::optional<std::uint64_t> swapFreeMiB;
    /// The tightest memory limit of the process's cgroup (job object on Windows); empty when
    /// none applies. The usable memory stored is the lower of totalMiB and limitMiB.
    std::optional<std::uint64_t> limitMiB;
    MissingReasons missing;  ///< why a field stayed empty, by result key
};

/// Measures this machine's memory.
MemoryInfo MeasureMemory();
}  // namespace SystemTests
