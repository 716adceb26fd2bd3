#include "VulkanLoader.h"

#include "common/SharedLibrary.h"

#include <cstdio>

namespace HardwareTests
{
using PluginCommon::SharedLibrary;

namespace
{
// From the Vulkan API reference. The loader's calls use the C calling convention on every
// platform this module is built for (64-bit Windows, Linux).
using VkResult = std::int32_t;
constexpr VkResult VkSuccess = 0;
using VoidFunction = void (*)();
using GetInstanceProcAddrFunction = VoidFunction (*)(void* instance, const char* name);
using EnumerateInstanceVersionFunction = VkResult (*)(std::uint32_t* version);

constexpr std::uint32_t Version10 = 1u << 22;
}  // namespace

std::string VulkanVersionText(std::uint32_t version)
{
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u.%u", (version >> 22) & 0x7fu, (version >> 12) & 0x3ffu, version & 0xfffu);
    return text;
}

Measured<std::string> ReadVulkanInstanceVersion(const std::string& loader)
{
    const SharedLibrary library(loader);
    if (!library.IsLoaded())
        return Measured<std::string>::Unknown("no Vulkan loader: " + library.Error());
    const auto getProcAddress = library.FindFunction<GetInstanceProcAddrFunction>("vkGetInstanceProcAddr");
    if (getProcAddress == nullptr)
        return Measured<std::string>::Unknown(loader + " has no vkGetInstanceProcAddr");
    const auto enumerateVersion =
        reinterpret_cast<EnumerateInstanceVersionFunction>(getProcAddress(nullptr, "vkEnumerateInstanceVersion"));
    if (enumerateVersion == nullptr)
        return Measured<std::string>::Known(VulkanVersionText(Version10));
    std::uint32_t version = 0;
    const VkResult result = enumerateVersion(&version);
    if (result != VkSuccess)
        return Measured<std::string>::Unknown("vkEnumerateInstanceVersion failed with " + std::to_string(result));
    return Measured<std::string>::Known(VulkanVersionText(version));
}
}  // namespace HardwareTests
