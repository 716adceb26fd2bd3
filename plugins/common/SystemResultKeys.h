#pragma once

// The result database keys of the system test module, shared with the system interpreter.
// plugins/README.md lists them with their types and meaning. Keys are lower case: the store
// folds keys when it stores and looks them up exactly as given when it reads.
namespace SystemKeys
{
// Operating system (text unless noted)
constexpr char OsFamily[] = "os.family";
constexpr char OsName[] = "os.name";
constexpr char OsVersionMajor[] = "os.version.major";  // unsigned 32-bit
constexpr char OsVersionMinor[] = "os.version.minor";  // unsigned 32-bit
constexpr char OsKernelName[] = "os.kernel.name";
constexpr char OsKernelRelease[] = "os.kernel.release";
constexpr char OsArchitecture[] = "os.architecture";
constexpr char OsDistributionId[] = "os.distribution.id";
constexpr char OsDistributionVersion[] = "os.distribution.version";
// "kvm", "qemu", "vmware", "hyperv", "xen", "virtualbox", "parallels", "bhyve", "other" or "none"
constexpr char SystemVirtualMachine[] = "system.virtual.machine";
// "docker", "podman", "lxc", "systemd-nspawn", "wsl", "other" or "none"
constexpr char SystemContainer[] = "system.container";

// Processor
constexpr char CpuName[] = "cpu.name";
constexpr char CpuVendor[] = "cpu.vendor";
constexpr char CpuArchitecture[] = "cpu.architecture";       // family: "x86", "arm", ...
constexpr char CpuLogicalCores[] = "cpu.cores.logical";      // unsigned 32-bit
constexpr char CpuPhysicalCores[] = "cpu.cores.physical";    // unsigned 32-bit
constexpr char CpuPackages[] = "cpu.packages";               // unsigned 32-bit
constexpr char CpuFrequencyMHz[] = "cpu.frequency.mhz";      // unsigned 32-bit
// What this process can use (cpuset, affinity, CPU bandwidth limit), unsigned 32-bit
constexpr char CpuAllowedCores[] = "cpu.cores.allowed";
constexpr char CpuQuotaMillicores[] = "cpu.quota.millicores";  // only when a limit applies
constexpr char CpuUsableCores[] = "cpu.cores.usable";
// Physical cores of each kind, only on machines with two kinds, unsigned 32-bit
constexpr char CpuPerformanceCores[] = "cpu.cores.performance";
constexpr char CpuEfficiencyCores[] = "cpu.cores.efficiency";
constexpr char CpuFeatures[] = "cpu.features";               // the present features, blank-separated
constexpr char CpuFeatureFormat[] = "cpu.feature.%s";        // bool, one per known feature
// Hardware virtualization (bool): the processor has it; this system can use it
constexpr char CpuVirtualizationSupported[] = "cpu.virtualization.supported";
constexpr char CpuVirtualizationUsable[] = "cpu.virtualization.usable";

// Memory, MiB (unsigned 32-bit)
constexpr char MemoryTotalMiB[] = "memory.physical.total.mib";
constexpr char MemoryAvailableMiB[] = "memory.physical.available.mib";
constexpr char SwapTotalMiB[] = "memory.swap.total.mib";
constexpr char SwapFreeMiB[] = "memory.swap.free.mib";
constexpr char MemoryLimitMiB[] = "memory.limit.mib";    // only when a limit applies
constexpr char MemoryUsableMiB[] = "memory.usable.mib";

// Storage: %s is "home", "working" or "install"; sizes in MiB (unsigned 32-bit)
constexpr char StoragePathFormat[] = "storage.%s.path";
constexpr char StorageTotalFormat[] = "storage.%s.total.mib";
constexpr char StorageFreeFormat[] = "storage.%s.free.mib";
// The disk behind the path: "nvme", "ssd", "hdd", "network", "memory" or "virtual"
constexpr char StorageKindFormat[] = "storage.%s.kind";
constexpr char StorageHome[] = "home";
constexpr char StorageWorking[] = "working";
constexpr char StorageInstall[] = "install";
// The system disk's partition table: "gpt", "mbr" or "none" (a file system on the whole disk)
constexpr char StoragePartitions[] = "storage.system.partitions";
// Where the program will be installed, as an interpreter asks for it (a request of the run)
constexpr char InstallPathRequestName[] = "storage.install.path";  // as RequestWriter names it
constexpr char RequestInstallPath[] = "request.storage.install.path";

// Display adapters: %u is the adapter's index, 0 to gpu.count - 1
constexpr char GpuCount[] = "gpu.count";  // unsigned 32-bit
constexpr char GpuNameFormat[] = "gpu%u.name";
constexpr char GpuVendorFormat[] = "gpu%u.vendor";
constexpr char GpuVendorIdFormat[] = "gpu%u.vendor.id";
constexpr char GpuDeviceIdFormat[] = "gpu%u.device.id";
constexpr char GpuDriverFormat[] = "gpu%u.driver";
constexpr char GpuBusFormat[] = "gpu%u.bus";
constexpr char GpuMemoryFormat[] = "gpu%u.memory.mib";  // unsigned 32-bit

// Connected monitors: %u is the monitor's index, 0 to monitor.count - 1
constexpr char MonitorCount[] = "monitor.count";  // unsigned 32-bit
constexpr char MonitorConnectorFormat[] = "monitor%u.connector";
constexpr char MonitorAdapterFormat[] = "monitor%u.gpu";     // unsigned 32-bit, a gpu index
constexpr char MonitorWidthFormat[] = "monitor%u.width";     // unsigned 32-bit, pixels
constexpr char MonitorHeightFormat[] = "monitor%u.height";   // unsigned 32-bit, pixels
}  // namespace SystemKeys
