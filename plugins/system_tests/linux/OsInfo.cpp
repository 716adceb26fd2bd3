#include "../OsInfo.h"

#include "Assignments.h"
#include "KernelVersion.h"
#include "LinuxReaders.h"
#include "TextFiles.h"

#include <sys/utsname.h>

#include <map>

namespace SystemTests
{
namespace Linux
{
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
    if (info.kernelRelease)
    {
        if (const std::optional<KernelVersion> version = ParseKernelVersion(*info.kernelRelease))
        {
            info.versionMajor = version->major;
            info.versionMinor = version->minor;
        }
    }
    if (!info.name)
        info.name = info.kernelName ? *info.kernelName : std::string("Linux");
}
}  // namespace

OsInfo ReadOs(const std::string& root)
{
    OsInfo info;
    info.family = "linux";
    std::optional<std::string> release = ReadTextFile(root + "/etc/os-release");
    if (!release)
        release = ReadTextFile(root + "/usr/lib/os-release");
    if (release)
    {
        const std::map<std::string, std::string> fields = ParseAssignments(*release);
        info.name = Field(fields, "PRETTY_NAME");
        if (!info.name)
            info.name = Field(fields, "NAME");
        info.distributionId = Field(fields, "ID");
        info.distributionVersion = Field(fields, "VERSION_ID");
    }
    info.kernelName = ReadFirstLine(root + "/proc/sys/kernel/ostype");
    info.kernelRelease = ReadFirstLine(root + "/proc/sys/kernel/osrelease");
    info.architecture = ReadFirstLine(root + "/proc/sys/kernel/arch");
    Complete(info);
    return info;
}
}  // namespace Linux

OsInfo MeasureOs()
{
    OsInfo info = Linux::ReadOs("");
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
