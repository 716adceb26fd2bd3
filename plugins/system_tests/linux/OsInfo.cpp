#include "../OsInfo.h"

#include "Assignments.h"
#include "KernelVersion.h"
#include "LinuxReaders.h"
#include "SystemResultKeys.h"
#include "common/SystemRoot.h"
#include "common/linux/TextFiles.h"

#include <sys/utsname.h>

#include <map>

namespace SystemTests
{
namespace Linux
{
using PluginCommon::Linux::ReadFirstLine;
using PluginCommon::Linux::ReadTextFile;

namespace
{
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
    const std::optional<KernelVersion> version =
        info.kernelRelease ? ParseKernelVersion(*info.kernelRelease) : std::nullopt;
    if (version)
    {
        info.versionMajor = version->major;
        info.versionMinor = version->minor;
    }
    else
    {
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
}  // namespace

OsInfo ReadOs(const std::string& root)
{
    OsInfo info;
    info.family = "linux";
    std::string failure;
    std::string path = root + "/etc/os-release";
    std::optional<std::string> release = ReadTextFile(path, &failure);
    if (!release)
    {
        path = root + "/usr/lib/os-release";
        std::string second;
        release = ReadTextFile(path, &second);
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
    info.kernelName = KernelFile(root, "ostype", SystemKeys::OsKernelName, info);
    info.kernelRelease = KernelFile(root, "osrelease", SystemKeys::OsKernelRelease, info);
    info.architecture = KernelFile(root, "arch", SystemKeys::OsArchitecture, info);
    Complete(info);
    return info;
}
}  // namespace Linux

OsInfo MeasureOs()
{
    OsInfo info = Linux::ReadOs(PluginCommon::SystemRoot());
    // A recorded machine answers from its files alone: uname would describe the live one.
    if (PluginCommon::UnderSystemRoot())
        return info;
    // /proc may be hidden (containers) and kernel/arch is recent; the system call always answers.
    struct utsname names;
    if (uname(&names) == 0)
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
