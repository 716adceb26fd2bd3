#include "Probes.h"

#include "common/SharedLibrary.h"

#include <cstdint>

namespace HardwareTests::Probe
{
using PluginCommon::SharedLibrary;

namespace
{
// From the Vulkan API reference. The loader's calls use the C calling convention on every
// platform this program is built for (64-bit Windows, Linux).
using VkResult = std::int32_t;
constexpr VkResult VkSuccess = 0;
using VoidFunction = void (*)();
using GetInstanceProcAddrFunction = VoidFunction (*)(void* instance, const char* name);
using EnumerateInstanceVersionFunction = VkResult (*)(std::uint32_t* version);

constexpr std::uint32_t Version10 = 1u << 22;
}  // namespace

Measured<std::uint32_t> ProbeVulkanInstanceVersion(const std::string& loader)
{
    using Answer = Measured<std::uint32_t>;
    const SharedLibrary library(loader);
    if (!library.IsLoaded())
        return Answer::Unknown("no Vulkan loader: " + library.Error());
    const auto getProcAddress = library.FindFunction<GetInstanceProcAddrFunction>("vkGetInstanceProcAddr");
    if (getProcAddress == nullptr)
        return Answer::Unknown(loader + " has no vkGetInstanceProcAddr");
    const auto enumerateVersion =
        reinterpret_cast<EnumerateInstanceVersionFunction>(getProcAddress(nullptr, "vkEnumerateInstanceVersion"));
    if (enumerateVersion == nullptr)
        return Answer::Known(Version10);
    std::uint32_t version = 0;
    const VkResult result = enumerateVersion(&version);
    if (result != VkSuccess)
        return Answer::Unknown("vkEnumerateInstanceVersion failed with " + std::to_string(result));
    return Answer::Known(version);
}
}  // namespace HardwareTests::Probe
