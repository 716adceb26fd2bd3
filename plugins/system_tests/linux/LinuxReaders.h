#pragma once

#include "../CpuInfo.h"
#include "../DisplayInfo.h"
#include "../Hypervisor.h"
#include "../MemoryInfo.h"
#include "../OsInfo.h"
#include "../VirtualInfo.h"

#include <memory>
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
struct CpuInfoFile;

/// proc/cpuinfo below root, read and parsed now.
CpuInfoFile ReadCpuInfoFile(const std::string& root);

/// The processor from proc/cpuinfo (read now, unless cpuinfo is the file read already) and
/// sys/devices/system/cpu; what the process may use from the cgroup files of proc/self (read
/// now, unless cgroups is the view of them read already) and, when given, its affinity mask.
CpuInfo ReadCpu(const std::string& root, const std::optional<std::vector<unsigned int>>& affinity = std::nullopt,
                const CgroupView* cgroups = nullptr, const CpuInfoFile* cpuinfo = nullptr);

/// Memory and swap from proc/meminfo; the limit from the cgroup files of proc/self (as ReadCpu).
MemoryInfo ReadMemory(const std::string& root, const CgroupView* cgroups = nullptr);

/// Display adapters ("cardN") and connected monitors ("cardN-<connector>") from sys/class/drm,
/// named from usr/share/misc/pci.ids or usr/share/hwdata/pci.ids when there is one.
DisplayInfo ReadDisplays(const std::string& root);

/// The kind of disk behind the absolute path: its mount in proc/self/mountinfo, then the device
/// and the disks below it in sys/ ("nvme", "ssd", "hdd", "network", "memory", "virtual"); else
/// why not in whyMissing.
std::optional<std::string> ReadStorageKind(const std::string& root, const std::string& path,
                                           std::string* whyMissing = nullptr);

/// While a disk survey of root is open on this thread, ReadStorageKind and ReadPartitionStyle
/// below root keep what they read (the mount table, the member lists, the kind of each mount)
/// and answer from it: one storage test reads each file once for all its paths. False, and
/// nothing begun, when a survey is open already (it serves); EndDiskSurvey drops it.
bool BeginDiskSurvey(const std::string& root);
void EndDiskSurvey();

/// The partition style of the disk holding "/" from its udev database entry (run/udev/data):
/// "gpt", "mbr" or "none"; else why not in whyMissing.
std::optional<std::string> ReadPartitionStyle(const std::string& root, std::string* whyMissing = nullptr);

/// Whether this is a virtual machine (the processor's identification where given, the hypervisor
/// flag of proc/cpuinfo, sys/hypervisor/type, the DMI names of sys/class/dmi/id) and a container
/// (.dockerenv, run/.containerenv, the environment of process 1, proc/self/cgroup, the kernel
/// release).
/// When it reads proc/cpuinfo (where the identification does not tell), the file read is handed
/// out in cpuinfoRead, else nullptr.
VirtualInfo ReadVirtualMachine(const std::string& root, const std::optional<ProcessorIdentification>& identification,
                               std::shared_ptr<const CpuInfoFile>* cpuinfoRead = nullptr);

/// Hardware virtualization: supported from proc/cpuinfo's flags (or the identification), usable
/// when kvmUsable answers it (the live /dev/kvm); on a recorded machine usable stays empty.
/// proc/cpuinfo is read now unless cpuinfo is the file read already.
VirtualizationInfo ReadVirtualization(const std::string& root,
                                      const std::optional<ProcessorIdentification>& identification,
                                      bool askKvm, const CpuInfoFile* cpuinfo = nullptr);

/// proc/cpuinfo is read once per run: the operating system test leaves the file where it read it
/// for the virtual machine (nothing where it did not, so that nothing of an earlier run stays),
/// the processor test, which depends on it and so runs after it in every run, takes it (or reads
/// it) and leaves it for its virtualization reading right after, which takes it (nothing stays
/// left after that). A parsed file is no result to store in the result database.
void LeaveCpuInfoFile(std::shared_ptr<const CpuInfoFile> file);
std::shared_ptr<const CpuInfoFile> TakeCpuInfoFile(const std::string& root);  ///< nullptr when none below root

/// Whether /dev/kvm opens (read-only, without blocking, a character device only) and answers its
/// API version; nothing, with why, when that cannot be told (no permission).
std::optional<bool> KvmUsable(std::string* whyMissing);
}  // namespace SystemTests::Linux
