#pragma once

#include "../CpuInfo.h"
#include "../DisplayInfo.h"
#include "../MemoryInfo.h"
#include "../OsInfo.h"

#include <optional>
#include <string>
#include <vector>

// The Linux measurements read files only (/etc, /proc, /sys, /usr/share), each below root: the
// real system is root "", a recorded machine is the directory it was copied to (see
// common/SystemRoot.h).
namespace SystemTests::Linux
{
/// The operating system from etc/os-release (or usr/lib/os-release) and proc/sys/kernel.
OsInfo ReadOs(const std::string& root);

class CgroupView;

/// The processor from proc/cpuinfo and sys/devices/system/cpu; what the process may use from
/// the cgroup files of proc/self (read now, unless cgroups is the view of them read already)
/// and, when given, its affinity mask.
CpuInfo ReadCpu(const std::string& root, const std::optional<std::vector<unsigned int>>& affinity = std::nullopt,
                const CgroupView* cgroups = nullptr);

/// Memory and swap from proc/meminfo; the limit from the cgroup files of proc/self (as ReadCpu).
MemoryInfo ReadMemory(const std::string& root, const CgroupView* cgroups = nullptr);

/// Display adapters ("cardN") and connected monitors ("cardN-<connector>") from sys/class/drm,
/// named from usr/share/misc/pci.ids or usr/share/hwdata/pci.ids when there is one.
DisplayInfo ReadDisplays(const std::string& root);
}  // namespace SystemTests::Linux
