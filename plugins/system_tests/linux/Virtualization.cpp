// Virtual machines, containers and hardware virtualization, from what the system tells of itself.
#include "../VirtualInfo.h"

#include "CpuInfoText.h"
#include "LinuxReaders.h"
#include "SystemResultKeys.h"
#include "VirtualText.h"
#include "common/SystemRoot.h"
#include "common/linux/Descriptor.h"
#include "common/linux/TextFiles.h"

#include <fcntl.h>
#include <linux/kvm.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

namespace SystemTests
{
using PluginCommon::Linux::ReadFirstLine;
using PluginCommon::Linux::ReadTextFile;
using PluginCommon::Linux::Descriptor;

namespace Linux
{
namespace
{
// Looks at the path itself without following a symbolic link, so a dangling link counts as there.
// A lookup that fails ends in error instead of an exception and, like a missing file, gives false.
bool Exists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// The DMI name in sys/class/dmi/id, or "" when the file is not there.
std::string DmiName(const std::string& root, const char* name, bool& answered)
{
    const std::optional<std::string> line = ReadFirstLine(root + "/sys/class/dmi/id/" + name);
    // Only raised here, never cleared: the three calls in Machine share one flag, which tells
    // whether at least one of the files gave a line.
    answered = answered || line.has_value();
    return line.value_or("");
}

// Asks the processor's own answer first, then Xen's files, the DMI names and last the bare
// hypervisor flag. "none" needs a source that answered; without one, why is filled and nothing is
// returned. cpuinfo stays null when the processor's answer settles the matter, as the file is then
// not read.
std::optional<std::string> Machine(const std::string& root, const std::optional<ProcessorIdentification>& identification,
                                   std::string& why, std::shared_ptr<const CpuInfoFile>& cpuinfo)
{
    if (identification && identification->hypervisorPresent)
        return MachineFromIdentification(*identification);
    bool answered = identification.has_value();
    cpuinfo = std::make_shared<const CpuInfoFile>(ReadCpuInfoFile(root));
    const std::string& cpuinfoWhy = cpuinfo->failure;
    bool flagged = false;
    if (cpuinfo->parsed)
    {
        const CpuInfoText& parsed = *cpuinfo->parsed;
        // Flags count as an answer only beside a vendor id, the x86 form; without both, a missing
        // hypervisor flag proves nothing.
        answered = answered || (parsed.flags && parsed.vendorId);
        flagged = parsed.flags && parsed.flags->count("hypervisor") != 0;
    }
    // Xen names itself; its control domain (dom0) is the host, no guest.
    if (ReadFirstLine(root + "/sys/hypervisor/type") == std::string("xen"))
    {
        // Only a text with "control_d" makes this the host; a capabilities file that cannot be
        // read leaves the answer at "xen".
        const std::optional<std::string> capabilities = ReadTextFile(root + "/proc/xen/capabilities");
        return std::string(capabilities && capabilities->find("control_d") != std::string::npos ? "none" : "xen");
    }
    bool dmi = false;
    const std::string systemVendor = DmiName(root, "sys_vendor", dmi);
    const std::string product = DmiName(root, "product_name", dmi);
    const std::string firmwareVendor = DmiName(root, "bios_vendor", dmi);
    if (const std::optional<std::string> machine = MachineFromDmi(systemVendor, product, firmwareVendor))
        return machine;
    // Tested after the DMI names, so that a machine they identify gets its name: the flag alone
    // tells only that there is some hypervisor.
    if (flagged)
        return std::string("other");  // a hypervisor that names itself nowhere we look
    if (answered || dmi)
        return std::string("none");
    why = cpuinfoWhy + "; " + root + "/sys/class/dmi/id: no sys_vendor, product_name or bios_vendor";
    return std::nullopt;
}

// The first source that names a container wins. The kernel release comes last because a container
// on a WSL system sees the same kernel: with /.dockerenv present the answer is "docker", not
// "wsl".
std::optional<std::string> Container(const std::string& root, std::string& why)
{
    if (Exists(root + "/.dockerenv"))
        return std::string("docker");
    if (Exists(root + "/run/.containerenv"))
        return std::string("podman");
    // Readable only with the rights over process 1 (its owner, or root).
    if (const std::optional<std::string> environment = ReadTextFile(root + "/proc/1/environ"))
        if (const std::optional<std::string> container = ContainerFromEnvironment(*environment))
            return container;
    std::string cgroupWhy;
    const std::optional<std::string> cgroups = ReadTextFile(root + "/proc/self/cgroup", &cgroupWhy);
    if (cgroups)
        if (const std::optional<std::string> container = ContainerFromCgroups(*cgroups))
            return container;
    std::string releaseWhy;
    const std::optional<std::string> release = ReadFirstLine(root + "/proc/sys/kernel/osrelease", &releaseWhy);
    if (release && IsWslKernelRelease(*release))
        return std::string("wsl");
    // "none" needs the control groups or the release to have been read. The environment of process
    // 1 does not count, since an ordinary user often cannot read it.
    if (cgroups || release)
        return std::string("none");
    why = cgroupWhy + "; " + releaseWhy;
    return std::nullopt;
}
}  // namespace

// Machine and container are measured independently, and a failure of one sets only its own reason.
// Both can use the same why because the first reason is stored before Container may overwrite it.
// cpuinfoRead hands out the file read on the way, or null when none was read.
VirtualInfo ReadVirtualMachine(const std::string& root, const std::optional<ProcessorIdentification>& identification,
                               std::shared_ptr<const CpuInfoFile>* cpuinfoRead)
{
    VirtualInfo info;
    std::string why;
    std::shared_ptr<const CpuInfoFile> cpuinfo;
    info.machine = Machine(root, identification, why, cpuinfo);
    if (cpuinfoRead != nullptr)
        *cpuinfoRead = std::move(cpuinfo);
    if (!info.machine)
        info.missing.Set(SystemKeys::SystemVirtualMachine, why);
    info.container = Container(root, why);
    if (!info.container)
        info.missing.Set(SystemKeys::SystemContainer, why);
    return info;
}

VirtualizationInfo ReadVirtualization(const std::string& root,
                                      const std::optional<ProcessorIdentification>& identification, bool askKvm,
                                      const CpuInfoFile* cpuinfo)
{
    VirtualizationInfo info;
    // own holds the file that cpuinfo points to when the caller passed none, so it must live to
    // the end of the function.
    const std::optional<CpuInfoFile> own = cpuinfo == nullptr ? std::optional<CpuInfoFile>(ReadCpuInfoFile(root)) : std::nullopt;
    if (cpuinfo == nullptr)
        cpuinfo = &*own;
    if (cpuinfo->parsed)
    {
        const CpuInfoText& parsed = *cpuinfo->parsed;
        // x86 tells its features in "flags" beside a vendor_id; other families name none of these.
        if (parsed.flags && parsed.vendorId)
            info.supported = parsed.flags->count("vmx") != 0 || parsed.flags->count("svm") != 0;
        else
            info.missing.Set(SystemKeys::CpuVirtualizationSupported,
                             root + "/proc/cpuinfo: no x86 flags (other processors' boot mode is not told)");
    }
    else
    {
        info.missing.Set(SystemKeys::CpuVirtualizationSupported, cpuinfo->failure);
    }
    // The kernel hides what it does not offer; the processor's own answer counts as well.
    if (identification && (identification->vmx || identification->svm))
        info.supported = true;
    // KvmUsable opens the fixed path /dev/kvm, not one below root, so for a recorded machine it
    // would describe the live system.
    if (!askKvm)
    {
        info.missing.Set(SystemKeys::CpuVirtualizationUsable, "/dev/kvm of a recorded machine is not opened");
        return info;
    }
    std::string kvmWhy;
    info.usable = KvmUsable(&kvmWhy);
    if (!info.usable)
        info.missing.Set(SystemKeys::CpuVirtualizationUsable, kvmWhy);
    return info;
}

// Gives true when the device answers with the API version of the headers used here, false when
// there is no device or the version differs, and nothing when it could not be asked, for example
// when the open is refused.
std::optional<bool> KvmUsable(std::string* whyMissing)
{
    const char* path = "/dev/kvm";
    const auto fail = [&](const std::string& why) -> std::optional<bool> {
        if (whyMissing != nullptr)
            *whyMissing = std::string(path) + ": " + why;
        return std::nullopt;
    };
    struct stat status;
    if (lstat(path, &status) != 0)
    {
        // No device: the kernel offers no hardware virtualization to this system.
        if (errno == ENOENT)
            return false;
        return fail(std::strerror(errno));
    }
    if (!S_ISCHR(status.st_mode))
        return fail("not a character device");
    // O_NOFOLLOW refuses a symbolic link that took the device's place after lstat.
    const Descriptor fd(open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY));
    if (fd.Get() < 0)
        return fail(std::strerror(errno));
    struct stat opened;
    // The path may name another file by the time it is opened, so the opened one must be a
    // character device with the same device number before the ioctl is sent to it.
    const bool device =
        fstat(fd.Get(), &opened) == 0 && S_ISCHR(opened.st_mode) && opened.st_rdev == status.st_rdev;
    const int version = device ? ioctl(fd.Get(), KVM_GET_API_VERSION, 0) : -1;
    // Saved at once, because building the message below may change errno.
    const int error = errno;
    if (!device)
        return fail("changed while it was opened");
    if (version < 0)
        return fail(std::string("KVM_GET_API_VERSION: ") + std::strerror(error));
    return version == KVM_API_VERSION;
}
}  // namespace Linux

VirtualInfo MeasureVirtualMachine()
{
    // A recorded machine answers from its files alone: the processor is the live one.
    const bool recorded = PluginCommon::UnderSystemRoot();
    std::shared_ptr<const Linux::CpuInfoFile> cpuinfo;
    VirtualInfo info = Linux::ReadVirtualMachine(PluginCommon::SystemRoot(), recorded ? std::nullopt : IdentifyProcessor(), &cpuinfo);
    // Left also when not read: nothing of an earlier run may stay for this run's processor test.
    Linux::LeaveCpuInfoFile(std::move(cpuinfo));
    return info;
}

VirtualizationInfo MeasureVirtualization()
{
    const bool recorded = PluginCommon::UnderSystemRoot();
    const std::string root = PluginCommon::SystemRoot();
    // May be null, and ReadVirtualization then reads the file itself. The shared pointer has to
    // outlive that call, which gets only the raw pointer.
    const std::shared_ptr<const Linux::CpuInfoFile> cpuinfo = Linux::TakeCpuInfoFile(root);
    return Linux::ReadVirtualization(root, recorded ? std::nullopt : IdentifyProcessor(), !recorded, cpuinfo.get());
}
}  // namespace SystemTests
