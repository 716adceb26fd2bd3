/*
 * Describes the running Windows from two sources: the registry gives the product name and display
 * version, and ntdll gives the version numbers. The name is read first because the build number
 * may then correct it. Either source can fail without stopping the other, and a missing name falls
 * back to plain "Windows".
 */
#include "../OsInfo.h"

#include "Architecture.h"
#include "RegistryText.h"

#include <windows.h>

namespace SystemTests
{
namespace
{
const char kCurrentVersion[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

// The kernel's own version call: GetVersionEx answers only as high as the program's manifest
// claims to know.
bool RealVersion(OSVERSIONINFOW& version)
{
    using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    if (ntdll == nullptr)
        return false;
    // Going through a plain void function pointer avoids the compiler's warning about casting
    // between unrelated signatures.
    const auto rtlGetVersion = reinterpret_cast<RtlGetVersionFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(ntdll, "RtlGetVersion")));
    version = OSVERSIONINFOW{};
    // The call expects the caller to fill in the structure size first.
    version.dwOSVersionInfoSize = sizeof version;
    return rtlGetVersion != nullptr && rtlGetVersion(&version) == 0;
}
}  // namespace

OsInfo MeasureOs()
{
    OsInfo info;
    info.family = "windows";
    info.kernelName = "Windows NT";
    info.name = Windows::ReadRegistryText(HKEY_LOCAL_MACHINE, kCurrentVersion, "ProductName");
    info.distributionVersion = Windows::ReadRegistryText(HKEY_LOCAL_MACHINE, kCurrentVersion, "DisplayVersion");
    // Windows 10 releases before 20H2 have only ReleaseId, for example 1909.
    if (!info.distributionVersion)
        info.distributionVersion = Windows::ReadRegistryText(HKEY_LOCAL_MACHINE, kCurrentVersion, "ReleaseId");

    OSVERSIONINFOW version;
    if (RealVersion(version))
    {
        info.versionMajor = version.dwMajorVersion;
        info.versionMinor = version.dwMinorVersion;
        info.kernelRelease = std::to_string(version.dwMajorVersion) + "." + std::to_string(version.dwMinorVersion) +
                             "." + std::to_string(version.dwBuildNumber);
        // Windows 11 still calls itself Windows 10 in its product name; its builds start at 22000.
        const std::string ten = "Windows 10";
        // "Windows 10 Pro" at build 22631 becomes "Windows 11 Pro"; the edition after the prefix
        // is kept.
        if (info.name && version.dwMajorVersion == 10 && version.dwBuildNumber >= 22000 &&
            info.name->compare(0, ten.size(), ten) == 0)
            info.name->replace(0, ten.size(), "Windows 11");
    }
    if (!info.name)
        info.name = std::string("Windows");
    info.architecture = Windows::NativeArchitecture();
    return info;
}
}  // namespace SystemTests
