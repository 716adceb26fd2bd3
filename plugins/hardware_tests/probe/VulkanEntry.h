#pragma once

#include "common/Measured.h"
#include "common/SharedLibrary.h"

#include <cstdint>
#include <string>

namespace HardwareTests::Probe
{
// From the Vulkan API reference; only what the probes use. The loader's calls use the C calling
// convention on every platform this program is built for (64-bit Windows, Linux).
using VkResult = std::int32_t;
constexpr VkResult VkSuccess = 0;
using VkHandle = void*;
using VoidFunction = void (*)();
using GetInstanceProcAddrFunction = VoidFunction (*)(VkHandle instance, const char* name);

/// The loader's vkGetInstanceProcAddr, through which every other call is found, or why there is
/// none. library must stay loaded while the function is used.
inline PluginCommon::Measured<GetInstanceProcAddrFunction> FindLoaderEntry(const PluginCommon::SharedLibrary& library,
                                                                          const std::string& loader)
{
    using Answer = PluginCommon::Measured<GetInstanceProcAddrFunction>;
    if (!library.IsLoaded())
        return Answer::Unknown("no Vulkan loader: " + library.Error());
    const auto entry = library.FindFunction<GetInstanceProcAddrFunction>("vkGetInstanceProcAddr");
    if (entry == nullptr)
        return Answer::Unknown(loader + " has no vkGetInstanceProcAddr");
    return Answer::Known(entry);
}
}  // namespace HardwareTests::Probe
