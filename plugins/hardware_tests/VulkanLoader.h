#pragma once

#include <cstdint>
#include <string>

namespace HardwareTests
{
/// The file name of the Vulkan loader on this platform: libvulkan.so.1, vulkan-1.dll.
const char* VulkanLoaderName();

/// A packed Vulkan version as text, "1.3.250" (major.minor.patch; the variant is left out).
std::string VulkanVersionText(std::uint32_t version);
}  // namespace HardwareTests
