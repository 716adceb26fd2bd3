// Reads arbitrary text as the probe program's answers, then checks what every answer it took
// becomes when written again: the same devices, read back unchanged.

#include "ProbeAnswers.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
using namespace HardwareTests;

// Ends the process through abort, which libFuzzer reports as a crash and saves the input for.
// Returning would let the run go on as if the check had passed.
[[noreturn]] void Fail()
{
    std::abort();
}

// Compares two readings of one device list: presence first, then length, then element by element
// with the caller's predicate. An absent list and an empty one count as different.
template <class Device, class Same>
void CheckRoundTrip(const Measured<std::vector<Device>>& first, const Measured<std::vector<Device>>& again,
                    Same same)
{
    if (first.value.has_value() != again.value.has_value())
        Fail();
    if (!first.value)
        return;
    // Must come before the loop, which indexes both vectors up to the first one's size and would
    // run past the end of a shorter second one.
    if (first.value->size() != again.value->size())
        Fail();
    for (std::size_t i = 0; i < first.value->size(); ++i)
        if (!same((*first.value)[i], (*again.value)[i]))
            Fail();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Built with the explicit size, since the input has no terminator and may hold zero bytes.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ProbeAnswers answers = ParseProbeAnswers(text, "unfinished");
    const std::string written = FormatNvml(answers.nvml) + FormatVulkan(answers.vulkan) + FormatDirect3D(answers.direct3d);
    // Takes the same second argument as the first reading, so the two can differ only through the
    // text.
    const ProbeAnswers again = ParseProbeAnswers(written, "unfinished");
    CheckRoundTrip(answers.nvml, again.nvml,
                   [](const NvmlDevice& a, const NvmlDevice& b) { return a.bus == b.bus && a.totalBytes == b.totalBytes; });
    CheckRoundTrip(answers.vulkan, again.vulkan, [](const VulkanDevice& a, const VulkanDevice& b) {
        return a.vendorId == b.vendorId && a.deviceId == b.deviceId && a.type == b.type &&
               a.apiVersion == b.apiVersion && a.driverVersion == b.driverVersion &&
               a.localHeapBytes == b.localHeapBytes && a.name == b.name;
    });
    CheckRoundTrip(answers.direct3d, again.direct3d, [](const Direct3DAdapter& a, const Direct3DAdapter& b) {
        return a.vendorId == b.vendorId && a.deviceId == b.deviceId && a.level == b.level;
    });
    return 0;
}
