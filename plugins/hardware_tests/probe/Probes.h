#pragma once

#include "../ProbeAnswers.h"

#include <cstdint>
#include <cstdio>
#include <string>

// The probes of the graphics probe program. Each loads its vendor library, asks it, and unloads
// it; a missing library, a missing entry point or a failing call is an answer with the reason.
namespace HardwareTests::Probe
{
/// Every device of the NVIDIA management library at library (a name or a path): its bus
/// address and memory. Initialising the library opens every NVIDIA device, so the caller asks
/// only when none of them is suspended.
Measured<std::vector<NvmlDevice>> ProbeNvml(const std::string& library);

/// The instance version of the Vulkan loader at loader (a name or a path): what
/// vkEnumerateInstanceVersion answers, 1.0 for a loader without it. No instance is created, but
/// the loader runs its implicit layers' code for the question, so it is asked here, in the helper,
/// never in the detection's process.
Measured<std::uint32_t> ProbeVulkanInstanceVersion(const std::string& loader);

/// Every physical device of the Vulkan loader at loader, from an instance made for the purpose;
/// no device and no surface is created.
Measured<std::vector<VulkanDevice>> ProbeVulkanDevices(const std::string& loader);

/// The hardware adapters of DXGI with their highest Direct3D feature level (Windows only).
Measured<std::vector<Direct3DAdapter>> ProbeDirect3D();

/// The channel the answers are written on, taken before any driver is loaded: the standard
/// output the program was started with. Standard output itself is sent nowhere from then on.
/// nullptr when it cannot be taken apart.
std::FILE* TakeAnswerChannel();

/// The file name of the NVIDIA management library on this platform.
const char* NvmlLibraryName();

/// A PCI address "dddd:bb:dd.f" in lower case from one written with a longer or upper-case
/// domain ("00000000:01:00.0"); empty when it is not one.
std::string NormalizedBusAddress(const std::string& address);
}  // namespace HardwareTests::Probe
