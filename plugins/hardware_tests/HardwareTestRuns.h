#pragma once

namespace Detection
{
class IResultDatabase;
}

// What each test of the module does in its Run.
namespace HardwareTests
{
/// firmware.type, firmware.secureboot, tpm.present, tpm.version.
void RunFirmwareTest(Detection::IResultDatabase* database);
/// The cheap graphics API part, run by default: the Vulkan loader's instance version.
void RunGraphicsApiTest(Detection::IResultDatabase* database);
}  // namespace HardwareTests
