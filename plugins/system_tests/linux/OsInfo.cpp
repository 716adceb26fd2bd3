#include "../OsInfo.h"

#include "Assignments.h"
#include "KernelVersion.h"
#include "LinuxReaders.h"
#include "SystemResultKeys.h"
#include "common/SystemRoot.h"
#include "common/linux/TextFiles.h"

#include <sys/personality.h>
#include <sys/utsname.h>

#include <map>

namespace SystemTests
{
namespace Linux
{
using PluginCommon::Linux::ReadFirstLine;
using PluginCommon::Linux::ReadTextFile;
using PluginCommon::Linux::SmallTextLimit;

namespace
{
// An entry with an empty value, such as "ID=", counts as missing.
std::optional<std::string> Field(const std::map<std::string, std::string>& fields, const char* key)
{
    const auto it = fields.find(key);
    if (it == fields.end() || it->second.empty())
        return std::nullopt;
    return it->second;
}

// What follows from the raw fields, once they are all gathered.
void Complete(OsInfo& info)
{
    // Can run a second time, when MeasureOs gets the release later; what is derived here depends
    // on the fields as they stand at the call.
    const std::optional<KernelVersion> version =
        info.kernelRelease ? ParseKernelVersion(*info.kernelRelease) : std::nullopt;
    if (version)
    {
        info.versionMajor = version->major;
        info.versionMinor = version->minor;
    }
    else
    {
        // Either the release has an unexpected form, or there is none and the reason KernelFile
        // stored for it is passed on.
        const std::string reason = info.kernelRelease
                                       ? "kernel release not in major.minor form: " + *info.kernelRelease
                                       : info.missing.For(SystemKeys::OsKernelRelease);
        info.missing.Set(SystemKeys::OsVersionMajor, reason);
        info.missing.Set(SystemKeys::OsVersionMinor, reason);
    }
    if (!info.name)
        info.name = info.kernelName ? *info.kernelName : std::string("Linux");
}

// The first line of a proc/sys/kernel file, or why it is missing under key.
std::optional<std::string> KernelFile(const std::string& root, const char* name, const char* key, OsInfo& info)
{
    std::string failure;
    std::optional<std::string> line = ReadFirstLine(root + "/proc/sys/kernel/" + name, &failure);
    if (!line)
        info.missing.Set(key, failure);
    return line;
}

// The distribution's names, from os-release.
OsInfo ReadDistribution(const std::string& root)
{
    OsInfo info;
    info.family = "linux";
    std::string failure;
    std::string path = root + "/etc/os-release";
    std::optional<std::string> release = ReadTextFile(path, &failure, SmallTextLimit);
    if (!release)
    {
        path = root + "/usr/lib/os-release";
        std::string second;
        release = ReadTextFile(path, &second, SmallTextLimit);
        failure += "; " + second;
    }
    if (release)
    {
        const std::map<std::string, std::string> fields = ParseAssignments(*release);
        info.name = Field(fields, "PRETTY_NAME");
        if (!info.name)
            info.name = Field(fields, "NAME");
        info.distributionId = Field(fields, "ID");
        info.distributionVersion = Field(fields, "VERSION_ID");
        info.missing.Set(SystemKeys::OsDistributionId, path + ": no ID");
        info.missing.Set(SystemKeys::OsDistributionVersion, path + ": no VERSION_ID");
    }
    else
    {
        info.missing.Set(SystemKeys::OsDistributionId, failure);
        info.missing.Set(SystemKeys::OsDistributionVersion, failure);
    }
    return info;
}

// uname reports the strings of proc/sys/kernel/{ostype,osrelease,arch} (the same UTS namespace)
// unless the process's personality makes it report another machine (linux32) or release
// (uname26).
bool UnameShowsKernelFiles()
{
    const int persona = personality(0xffffffff);
    return persona != -1 && (persona & PER_MASK) == PER_LINUX && (persona & UNAME26) == 0;
}
}  // namespace

OsInfo ReadOs(const std::string& root)
{
    OsInfo info = ReadDistribution(root);
    info.kernelName = KernelFile(root, "ostype", SystemKeys::OsKernelName, info);
    info.kernelRelease = KernelFile(root, "osrelease", SystemKeys::OsKernelRelease, info);
    info.architecture = KernelFile(root, "arch", SystemKeys::OsArchitecture, info);
    Complete(info);
    return info;
}
}  // namespace Linux

OsInfo MeasureOs()
{
    // A recorded machine answers from its files alone: uname would describe the live one.
    if (PluginCommon::UnderSystemRoot())
        return Linux::ReadOs(PluginCommon::SystemRoot());
    // On the live machine one system call answers what three opened files would.
    struct utsname names;
    const bool named = uname(&names) == 0;
    if (named && Linux::UnameShowsKernelFiles())
    {
        OsInfo info = Linux::ReadDistribution(PluginCommon::SystemRoot());
        info.kernelName = std::string(names.sysname);
        info.kernelRelease = std::string(names.release);
        info.architecture = std::string(names.machine);
        Linux::Complete(info);
        return info;
    }
    OsInfo info = Linux::ReadOs(PluginCommon::SystemRoot());
    // /proc may be hidden (containers) and kernel/arch is recent; the system call always answers.
    if (named)
    {
        if (!info.kernelName)
            info.kernelName = std::string(names.sysname);
        if (!info.kernelRelease)
        {
            info.kernelRelease = std::string(names.release);
            Linux::Complete(info);
        }
        if (!info.architecture)
            info.architecture = std::string(names.machine);
    }
    return info;
}
}  // namespace SystemTests
