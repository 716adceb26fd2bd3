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
/// The cheap graphics API part, run by default: the installed Vulkan drivers, from their
/// manifests (VulkanDrivers.h); no driver, loader or layer is loaded.
void RunGraphicsApiTest(Detection::IResultDatabase* database);
/// The deep graphics probe, when asked for (GraphicsDevices.h): the Vulkan loader's instance
/// version and its devices, the NVIDIA
/// management library and Direct3D feature levels, in the probe program under a deadline.
/// Reads the display adapters stored by the system test module, which it depends on.
void RunGraphicsDeviceTest(Detection::IResultDatabase* database);
}  // namespace HardwareTests
