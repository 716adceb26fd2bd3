#pragma once

#include "../FirmwareInfo.h"

#include <string>

// The Linux measurements of this module read files below root only: the real system is root "",
// a recorded machine is the directory it was copied to (DETECTIONAPI_SYSROOT).
namespace HardwareTests::Linux
{
/// Firmware type and Secure Boot from sys/firmware (efi, efi/efivars), the TPM from
/// sys/class/tpm.
FirmwareInfo ReadFirmware(const std::string& root);
}  // namespace HardwareTests::Linux
