#pragma once

#include <cstdint>

namespace BenchmarkTests
{
/// The size of the processor's highest cache level in bytes, 0 when the system does not tell:
/// the sysfs cache folders of cpu0 (below the system root), GetLogicalProcessorInformationEx on
/// Windows.
std::uint64_t LastLevelCacheBytes();
}  // namespace BenchmarkTests
