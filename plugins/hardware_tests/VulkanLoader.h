#pragma once

#include "common/Measured.h"

#include <cstdint>
#include <string>

namespace HardwareTests
{
using PluginCommon::Measured;

/// The file name of the Vulkan loader on this platform: libvulkan.so.1, vulkan-1.dll.
const char* VulkanLoaderName();

/// A packed Vulkan version as text, "1.3.250" (major.minor.patch; the variant is left out).
std::string VulkanVersionText(std::uint32_t version);

/// The instance version the loader at loader (a name or a path) supports. Asks the loader
/// only: no instance is created and no driver is started, so this is cheap enough for every
/// run. A loader without vkEnumerateInstanceVersion is a Vulkan 1.0 loader.
Measured<std::string> ReadVulkanInstanceVersion(const std::string& loader);
}  // namespace HardwareTests
