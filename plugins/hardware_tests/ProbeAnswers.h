#pragma once

#include "common/Measured.h"

#include <cstdint>
#include <string>
#include <vector>

// What the graphics probe program answers, and the line protocol it answers in on its answer
// channel (its standard output as it was started; the drivers it loads write to nowhere): one
// line per device, tab-separated, each probe closed by "<probe>.end<TAB><count of its devices>"
// or by "<probe>.error<TAB><why>". A probe that is not closed did not finish (killed at the
// deadline). The Vulkan probe answers the loader's instance version first, in one line of its
// own: "vulkan.instance<TAB><packed version>" or "vulkan.instance.error<TAB><why>". An answer is
// taken only whole and as the protocol says: a line it does not know, a malformed line, a count
// that disagrees with the lines or more than MaxProbeDevices devices make the probe unknown with
// the reason, never a shorter list.
namespace HardwareTests
{
using PluginCommon::Measured;

/// One device of the NVIDIA management library.
struct NvmlDevice
{
    std::string bus;  ///< PCI address as the library writes it, "00000000:01:00.0"
    std::uint64_t totalBytes = 0;  ///< its memory
};

/// One Vulkan physical device.
struct VulkanDevice
{
    std::uint32_t vendorId = 0;
    std::uint32_t deviceId = 0;
    std::string type;  ///< discrete, integrated, virtual, cpu, other
    std::uint32_t apiVersion = 0;
    std::uint32_t driverVersion = 0;
    std::uint64_t localHeapBytes = 0;  ///< the largest device-local memory heap
    std::string name;
};

/// One hardware adapter of DXGI, in its order, with the highest Direct3D feature level.
struct Direct3DAdapter
{
    std::uint32_t vendorId = 0;
    std::uint32_t deviceId = 0;
    std::string level;  ///< "12_1"; empty when neither Direct3D runtime accepts the adapter
};

struct ProbeAnswers
{
    Measured<std::vector<NvmlDevice>> nvml;
    Measured<std::vector<VulkanDevice>> vulkan;
    Measured<std::uint32_t> vulkanInstance;  ///< the loader's instance version, packed
    Measured<std::vector<Direct3DAdapter>> direct3d;
};

/// The most devices one probe's list may hold, as for the display adapters; a list beyond it is
/// unknown, not cut short.
constexpr unsigned int MaxProbeDevices = 64;

/// The probe names, as given on the program's command line and used in its answers.
constexpr char NvmlProbe[] = "nvml";
constexpr char VulkanProbe[] = "vulkan";
constexpr char Direct3DProbe[] = "direct3d";

/// The lines of one probe's answer, closing line included.
std::string FormatNvml(const Measured<std::vector<NvmlDevice>>& answer);
std::string FormatVulkan(const Measured<std::vector<VulkanDevice>>& answer);
std::string FormatVulkanInstance(const Measured<std::uint32_t>& answer);
std::string FormatDirect3D(const Measured<std::vector<Direct3DAdapter>>& answer);

/// Reads the program's output. A probe whose answer is missing or not closed is unknown with
/// the reason unfinished; one whose answer breaks the protocol is unknown with what broke it.
ProbeAnswers ParseProbeAnswers(const std::string& output, const std::string& unfinished);
}  // namespace HardwareTests
