#pragma once

#include <cstdint>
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
};

/// Measures this machine's memory.
MemoryInfo MeasureMemory();
}  // namespace SystemTests
