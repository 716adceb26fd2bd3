#pragma once

#include "common/Measured.h"

#include <string>

namespace HardwareTests
{
using PluginCommon::Measured;

/// The machine's firmware and its trusted platform module.
struct FirmwareInfo
{
    Measured<std::string> type;    ///< "uefi" or "bios"
    Measured<bool> secureBoot;     ///< enforced by the firmware; never known on a BIOS machine
    Measured<bool> tpmPresent;
    Measured<std::string> tpmVersion;  ///< "2.0" or "1.2"
};

/// Measures this machine's firmware and TPM.
FirmwareInfo MeasureFirmware();
}  // namespace HardwareTests
