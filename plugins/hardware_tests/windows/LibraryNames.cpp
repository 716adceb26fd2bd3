/*
 * Gives the file name of the Vulkan loader library on Windows.
 */
#include "../VulkanLoader.h"

namespace HardwareTests
{
const char* VulkanLoaderName()
{
    return "vulkan-1.dll";
}
}  // namespace HardwareTests
