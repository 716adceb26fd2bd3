#pragma once

#include <cstdint>
#include <optional>

namespace SystemTests
{
namespace Windows
{
/// The hard cap of the CPU rate that the job object of this process sets, in thousandths of a
/// processor of a machine with logicalProcessors; nothing when the process is in no job or its
/// job sets no cap.
std::optional<unsigned int> JobCpuQuota(unsigned int logicalProcessors);

/// The tightest of the job's memory limit and its per-process memory limit, in bytes; nothing
/// when none applies.
std::optional<std::uint64_t> JobMemoryLimit();

/// The processors this process may run on: its affinity mask when it runs in one processor
/// group, else every active processor of the groups it runs in (a process of several groups has
/// no single mask to ask).
std::optional<unsigned int> ProcessAllowedProcessors();
}  // namespace Windows
}  // namespace SystemTests
