/*
 * Measures how the Windows machine was started (UEFI or BIOS), whether Secure Boot is on, and
 * whether a TPM is present and of which version. Each result is either a known value or a reason
 * why it is unknown. MeasureFirmware reads the firmware type first, because the Secure Boot state
 * is read only on UEFI; the TPM is asked independently of both.
 */
#include "../FirmwareInfo.h"
#include "common/SharedLibrary.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace HardwareTests
{
using PluginCommon::SharedLibrary;

namespace
{
// GetFirmwareType exists from Windows 8 on and is missing from Wine 8: a program importing it
// would not start, and one calling a stub crashes, so it is looked up by name.
using GetFirmwareTypeFunction = BOOL(WINAPI*)(int* type);
constexpr int FirmwareTypeBios = 1;
constexpr int FirmwareTypeUefi = 2;

Measured<std::string> ReadFirmwareType()
{
    // GetModuleHandleA takes no reference on the module, so there is nothing to release
    // afterwards.
    if (HMODULE kernel = GetModuleHandleA("kernel32.dll"))
        if (const auto get = reinterpret_cast<GetFirmwareTypeFunction>(
                reinterpret_cast<void*>(GetProcAddress(kernel, "GetFirmwareType"))))
        {
            // Starting from 0, which matches neither constant, lets a call that leaves type
            // untouched fall through to the check by error code below.
            int type = 0;
            if (get(&type) && type == FirmwareTypeUefi)
                return Measured<std::string>::Known("uefi");
            if (type == FirmwareTypeBios)
                return Measured<std::string>::Known("bios");
        }
    // On a BIOS machine every firmware variable call fails with ERROR_INVALID_FUNCTION; a UEFI
    // machine refuses the dummy variable for another reason (no privilege, no such variable).
    SetLastError(ERROR_SUCCESS);
    GetFirmwareEnvironmentVariableA("", "{00000000-0000-0000-0000-000000000000}", nullptr, 0);
    // Read at once, before another system call can replace it. The code was cleared beforehand, so
    // an older error is not mistaken for this call's.
    const DWORD error = GetLastError();
    if (error == ERROR_INVALID_FUNCTION)
        return Measured<std::string>::Known("bios");
    // Here the system does not implement the call at all, so the error says nothing about the
    // firmware and the answer stays unknown.
    if (error == ERROR_CALL_NOT_IMPLEMENTED)
        return Measured<std::string>::Unknown("the system tells no firmware type");
    return Measured<std::string>::Known("uefi");
}

Measured<bool> ReadSecureBoot()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\SecureBoot\\State", 0, KEY_READ,
                      &key) != ERROR_SUCCESS)
        return Measured<bool>::Unknown("the SecureBoot\\State key does not exist");
    DWORD value = 0;
    // Goes in as the buffer's capacity; a value longer than 4 bytes makes the query fail instead
    // of overrunning value.
    DWORD size = sizeof value;
    DWORD type = 0;
    const LONG status =
        RegQueryValueExA(key, "UEFISecureBootEnabled", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    // Closed before the status is examined, so that both returns below leave no open key.
    RegCloseKey(key);
    // The type is checked as well, because a short value of another type would also fit the buffer
    // and be read as a number.
    if (status != ERROR_SUCCESS || type != REG_DWORD)
        return Measured<bool>::Unknown("UEFISecureBootEnabled cannot be read");
    return Measured<bool>::Known(value != 0);
}

// From the TPM Base Services documentation: Tbsi_GetDeviceInfo fills this structure.
struct TpmDeviceInfo
{
    std::uint32_t structVersion;
    std::uint32_t tpmVersion;  // 1: TPM 1.2, 2: TPM 2.0
    std::uint32_t tpmInterfaceType;
    std::uint32_t tpmImpRevision;
};
using GetDeviceInfoFunction = std::uint32_t(WINAPI*)(std::uint32_t size, void* info);
constexpr std::uint32_t TbsSuccess = 0;
constexpr std::uint32_t TbsTpmNotFound = 0x8028400F;

// Gives both TPM fields the same reason, for the cases in which not even the presence of a TPM
// could be established.
void NoTpmAnswer(FirmwareInfo& info, const std::string& why)
{
    info.tpmPresent = Measured<bool>::Unknown(why);
    info.tpmVersion = Measured<std::string>::Unknown(why);
}

void ReadTpm(FirmwareInfo& info)
{
    SharedLibrary tbs("tbs.dll");
    if (!tbs.IsLoaded())
    {
        NoTpmAnswer(info, "tbs.dll cannot be loaded");
        return;
    }
    const auto get = tbs.FindFunction<GetDeviceInfoFunction>("Tbsi_GetDeviceInfo");
    if (get == nullptr)
    {
        NoTpmAnswer(info, "tbs.dll has no Tbsi_GetDeviceInfo");
        return;
    }
    TpmDeviceInfo device{};
    // The size tells the service how much it may write, so it has to be that of the structure
    // passed with it.
    const std::uint32_t status = get(sizeof device, &device);
    // This status is a definite answer: presence is known to be false and only the version is
    // unknown. Other failures leave both unknown.
    if (status == TbsTpmNotFound)
    {
        info.tpmPresent = Measured<bool>::Known(false);
        info.tpmVersion = Measured<std::string>::Unknown("no TPM device");
    }
    else if (status != TbsSuccess)
    {
        // The text is 33 characters plus 8 hexadecimal digits, 41 in all, so it fits with its
        // terminator.
        char why[64];
        std::snprintf(why, sizeof why, "Tbsi_GetDeviceInfo failed with 0x%08x", static_cast<unsigned int>(status));
        NoTpmAnswer(info, why);
    }
    else
    {
        info.tpmPresent = Measured<bool>::Known(true);
        // Presence stays known to be true even when the version number is neither 1 nor 2.
        if (device.tpmVersion == 2)
            info.tpmVersion = Measured<std::string>::Known("2.0");
        else if (device.tpmVersion == 1)
            info.tpmVersion = Measured<std::string>::Known("1.2");
        else
            info.tpmVersion = Measured<std::string>::Unknown("Tbsi_GetDeviceInfo tells an unknown TPM version");
    }
}
}  // namespace

FirmwareInfo MeasureFirmware()
{
    FirmwareInfo info;
    info.type = ReadFirmwareType();
    // An unknown type holds no value and compares unequal to the text, so it takes the other
    // branch, where the reason tells it apart from a BIOS machine.
    if (info.type.value == std::string("uefi"))
        info.secureBoot = ReadSecureBoot();
    else
        info.secureBoot = Measured<bool>::Unknown(info.type.value ? "a BIOS machine has no Secure Boot"
                                                                  : "the firmware type is unknown");
    ReadTpm(info);
    return info;
}
}  // namespace HardwareTests
