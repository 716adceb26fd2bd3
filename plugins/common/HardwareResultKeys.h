#pragma once

// The result database keys of the hardware test module (firmware, TPM, graphics APIs), shared
// with the system interpreter. plugins/README.md lists them with their types and meaning. The
// per-adapter keys use the indexes of the system test module's gpu%u keys. A value that cannot
// be measured is absent and "unknown.<key>" says why (UnknownReason.h).
namespace HardwareKeys
{
// Firmware and platform security
constexpr char FirmwareType[] = "firmware.type";              // text: "uefi" or "bios"
constexpr char FirmwareSecureBoot[] = "firmware.secureboot";  // bool
constexpr char TpmPresent[] = "tpm.present";                  // bool
constexpr char TpmVersion[] = "tpm.version";                  // text: "2.0" or "1.2"

// Graphics APIs: the Vulkan loader's instance version, text "1.3.250" (asked by the deep probe)
constexpr char VulkanVersion[] = "vulkan.version";

// The installed Vulkan drivers, from their manifests: %u is 0 to vulkan.driver.count - 1
constexpr char VulkanDriverCount[] = "vulkan.driver.count";          // unsigned 32-bit
constexpr char VulkanDriverApiFormat[] = "vulkan.driver%u.api";      // text "1.3.246", as the manifest claims
constexpr char VulkanDriverLibraryFormat[] = "vulkan.driver%u.library";  // text, the library's base name
constexpr char VulkanDriverFoundFormat[] = "vulkan.driver%u.found";  // bool: the library is where the manifest says
// A manifest left out (not JSON, too large, without the fields, its library built for another
// machine): only unknown.vulkan.manifest%u is stored, "<path>: <reason>", %u counting from 0
constexpr char VulkanManifestFormat[] = "vulkan.manifest%u";

// The Vulkan physical devices, in the loader's order: %u is 0 to vulkan.device.count - 1
constexpr char VulkanDeviceCount[] = "vulkan.device.count";       // unsigned 32-bit
constexpr char VulkanDeviceNameFormat[] = "vulkan%u.name";
constexpr char VulkanDeviceTypeFormat[] = "vulkan%u.type";        // discrete, integrated, virtual, cpu, other
constexpr char VulkanDeviceVersionFormat[] = "vulkan%u.version";  // its apiVersion, text "1.3.250"
constexpr char VulkanDeviceDriverFormat[] = "vulkan%u.driver.version";  // unsigned 32-bit, as the driver packs it
constexpr char VulkanDeviceVendorIdFormat[] = "vulkan%u.vendor.id";     // text, "0x10de" form
constexpr char VulkanDeviceDeviceIdFormat[] = "vulkan%u.device.id";     // text, "0x2684" form
constexpr char VulkanDeviceMemoryFormat[] = "vulkan%u.memory.mib";      // largest device-local heap

// Per display adapter (%u as gpu%u of the system test module)
constexpr char GpuSharedMemoryFormat[] = "gpu%u.memory.shared.mib";  // unsigned 32-bit
constexpr char GpuSoftwareFormat[] = "gpu%u.software";               // bool
constexpr char GpuVulkanVersionFormat[] = "gpu%u.vulkan.version";    // text "1.3.250"
constexpr char GpuVulkanTypeFormat[] = "gpu%u.vulkan.type";          // as vulkan%u.type
constexpr char GpuDirect3DLevelFormat[] = "gpu%u.direct3d.level";    // text "12_1"
constexpr char GpuWddmVersionFormat[] = "gpu%u.wddm.version";        // text "2.7"

// What the system interpreter asks of this module, as request.<name> keys that the library
// writes before the tests run (RequestWriter takes the name, tests read the whole key).
constexpr char GraphicsProbeRequestName[] = "graphics.probe";  // "deep": run the deep graphics probe
constexpr char GraphicsProbeRequest[] = "request.graphics.probe";
constexpr char GraphicsProbeDeep[] = "deep";
}  // namespace HardwareKeys
