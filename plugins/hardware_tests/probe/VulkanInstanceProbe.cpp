/*
 * Asks a Vulkan loader for its instance version through its entry function, without creating an
 * instance; a failed call becomes an unknown answer with the result code.
 */
#include "Probes.h"
#include "VulkanEntry.h"

#include <cstdint>

namespace HardwareTests::Probe
{
using PluginCommon::SharedLibrary;

namespace
{
using EnumerateInstanceVersionFunction = VkResult (*)(std::uint32_t* version);

constexpr std::uint32_t Version10 = 1u << 22;
}  // namespace

Measured<std::uint32_t> ProbeVulkanInstanceVersion(const std::string& loader)
{
    using Answer = Measured<std::uint32_t>;
    const SharedLibrary library(loader);
    const Measured<GetInstanceProcAddrFunction> entry = FindLoaderEntry(library, loader);
    if (!entry.value)
        return Answer::Unknown(entry.why);
    const GetInstanceProcAddrFunction getProcAddress = *entry.value;
    const auto enumerateVersion =
        reinterpret_cast<EnumerateInstanceVersionFunction>(getProcAddress(nullptr, "vkEnumerateInstanceVersion"));
    // The call arrived with Vulkan 1.1, so its absence is itself the answer.
    if (enumerateVersion == nullptr)
        return Answer::Known(Version10);
    std::uint32_t version = 0;
    const VkResult result = enumerateVersion(&version);
    if (result != VkSuccess)
        return Answer::Unknown("vkEnumerateInstanceVersion failed with " + std::to_string(result));
    return Answer::Known(version);
}
}  // namespace HardwareTests::Probe
