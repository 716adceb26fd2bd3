#include "FirmwareText.h"
#include "HardwareReaders.h"

#include "common/SystemRoot.h"
#include "common/linux/TextFiles.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace HardwareTests
{
namespace Linux
{
namespace
{
using PluginCommon::Linux::ListDirectory;
using PluginCommon::Linux::ReadTextFile;
using PluginCommon::Linux::SmallTextLimit;

// The variable's vendor GUID is the EFI global variable namespace.
constexpr char SecureBootVariable[] = "/sys/firmware/efi/efivars/SecureBoot-8be4df61-93ca-11d2-aa0d-00e098032b8c";

bool IsDirectory(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

Measured<bool> ReadSecureBoot(const std::string& root)
{
    const std::optional<std::string> bytes = ReadTextFile(root + SecureBootVariable, nullptr, SmallTextLimit);
    if (!bytes)
        return Measured<bool>::Unknown("the SecureBoot variable cannot be read (efivarfs not mounted, or no such variable)");
    if (const std::optional<bool> on = ParseEfiFlagVariable(*bytes))
        return Measured<bool>::Known(*on);
    return Measured<bool>::Unknown("the SecureBoot variable holds no data byte");
}

// sysReadable: whether /sys is a readable folder, when the caller already knows it is.
void ReadTpm(const std::string& root, bool sysReadable, FirmwareInfo& info)
{
    // A listing is empty for anything but a readable directory, so it answers for both.
    if (!sysReadable && ListDirectory(root + "/sys").empty())
    {
        info.tpmPresent = Measured<bool>::Unknown("/sys cannot be read");
        info.tpmVersion = Measured<std::string>::Unknown("/sys cannot be read");
        return;
    }
    const std::string device = root + "/sys/class/tpm/tpm0";
    if (!IsDirectory(device))
    {
        info.tpmPresent = Measured<bool>::Known(false);
        info.tpmVersion = Measured<std::string>::Unknown("no TPM device");
        return;
    }
    info.tpmPresent = Measured<bool>::Known(true);
    if (const std::optional<std::string> major = ReadTextFile(device + "/tpm_version_major", nullptr, SmallTextLimit))
        if (std::optional<std::string> version = TpmVersionFromMajor(*major))
        {
            info.tpmVersion = Measured<std::string>::Known(*version);
            return;
        }
    // Kernels before 5.6 have no tpm_version_major; their 1.2 drivers publish caps.
    for (const char* caps : {"/device/caps", "/caps"})
        if (const std::optional<std::string> text = ReadTextFile(device + caps, nullptr, SmallTextLimit))
            if (std::optional<std::string> version = TpmVersionFromCaps(*text))
            {
                info.tpmVersion = Measured<std::string>::Known(*version);
                return;
            }
    info.tpmVersion = Measured<std::string>::Unknown("tpm0 tells neither tpm_version_major nor caps");
}
}  // namespace

FirmwareInfo ReadFirmware(const std::string& root)
{
    FirmwareInfo info;
    // Containers often mask /sys/firmware with an empty folder: that tells nothing.
    const std::vector<std::string> firmware = ListDirectory(root + "/sys/firmware");
    if (firmware.empty())
    {
        info.type = Measured<std::string>::Unknown("/sys/firmware is missing or empty");
        info.secureBoot = Measured<bool>::Unknown("the firmware type is unknown");
    }
    // The sorted listing tells whether there is an efi entry at all; only one that is there
    // needs a look at what it is.
    else if (std::binary_search(firmware.begin(), firmware.end(), "efi") && IsDirectory(root + "/sys/firmware/efi"))
    {
        info.type = Measured<std::string>::Known("uefi");
        info.secureBoot = ReadSecureBoot(root);
    }
    else
    {
        info.type = Measured<std::string>::Known("bios");
        info.secureBoot = Measured<bool>::Unknown("a BIOS machine has no Secure Boot");
    }
    // A listing of /sys/firmware that holds entries has shown that /sys can be read.
    ReadTpm(root, !firmware.empty(), info);
    return info;
}
}  // namespace Linux

FirmwareInfo MeasureFirmware()
{
    return Linux::ReadFirmware(PluginCommon::SystemRoot());
}
}  // namespace HardwareTests
