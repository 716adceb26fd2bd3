#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the control groups of this process (proc/self below root) allow it: the processors of its
// cpuset, its CPU bandwidth and its memory. Each answer is nothing when the files that would
// tell cannot be read.
namespace SystemTests::Linux
{
/// The processors of the process's cpuset: v2 cpuset.cpus.effective, else the v1 cpuset.cpus
/// (or "cpus" of the old cpuset file system), read at the process's group or, where the group
/// has none, the nearest ancestor that has one.
std::optional<std::vector<unsigned int>> ReadCgroupCpuset(const std::string& root);

/// The tightest CPU bandwidth limit along the group's path up to the hierarchy's root, in
/// thousandths of a processor: 0 when no level sets one; nothing when no level could be read.
std::optional<unsigned int> ReadCgroupCpuQuota(const std::string& root);

/// The tightest memory limit along the path, in bytes: 0 when no level sets one; nothing when no
/// level could be read.
std::optional<std::uint64_t> ReadCgroupMemoryLimit(const std::string& root);
}  // namespace SystemTests::Linux
