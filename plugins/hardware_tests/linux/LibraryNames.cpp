/*
 * Gives the Linux file name under which the Vulkan loader is opened.
 */
#include "../VulkanLoader.h"

namespace HardwareTests
{
const char* VulkanLoaderName()
{
    return "libvulkan.so.1";
}
}  // namespace HardwareTests
