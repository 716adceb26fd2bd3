/*
 * Loads the NVIDIA management library at run time and asks it for the bus address and total memory
 * of each device that answers. ProbeNvml resolves the entry points, initialises, counts, then
 * queries device by device. The Session is declared after the loaded library, so it is destroyed
 * first and shutdown still runs while the library's code is mapped. A failure before the device
 * loop ends the probe with a reason; one inside it costs only that device.
 */
#include "Probes.h"

#include "common/SharedLibrary.h"

#include <cstdio>

namespace HardwareTests::Probe
{
using PluginCommon::SharedLibrary;

namespace
{
// From the NVML API reference; only what is used here.
using NvmlReturn = int;
constexpr NvmlReturn NvmlSuccess = 0;
using NvmlDeviceHandle = void*;
// The library writes straight into this structure, so member order, types and array sizes are a
// binary contract. Removing a member that looks unused would shift busId and let the call write
// past the end.
struct NvmlPciInfo
{
    char busIdLegacy[16];
    unsigned int domain;
    unsigned int bus;
    unsigned int device;
    unsigned int pciDeviceId;
    unsigned int pciSubSystemId;
    char busId[32];
};
struct NvmlMemory
{
    unsigned long long total;
    unsigned long long free;
    unsigned long long used;
};
using InitFunction = NvmlReturn (*)();
using ShutdownFunction = NvmlReturn (*)();
using CountFunction = NvmlReturn (*)(unsigned int* count);
using HandleFunction = NvmlReturn (*)(unsigned int index, NvmlDeviceHandle* device);
using PciInfoFunction = NvmlReturn (*)(NvmlDeviceHandle device, NvmlPciInfo* pci);
using MemoryFunction = NvmlReturn (*)(NvmlDeviceHandle device, NvmlMemory* memory);
using ErrorStringFunction = const char* (*)(NvmlReturn result);

// The library's session, shut down whatever happens after a successful initialisation.
class Session
{
public:
    // Create it only after a successful init, and with a non-null function, since the destructor
    // calls it unchecked.
    explicit Session(ShutdownFunction shutdown) : m_shutdown(shutdown) {}
    ~Session() { m_shutdown(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

private:
    ShutdownFunction m_shutdown;
};
}  // namespace

std::string NormalizedBusAddress(const std::string& address)
{
    unsigned int domain = 0;
    unsigned int bus = 0;
    unsigned int device = 0;
    unsigned int function = 0;
    char end = 0;
    // The final %c matches only when something follows the function number, so exactly 4
    // conversions mean the whole text was an address: "00000000:01:00.0" gives 4, while
    // "0000:01:00.0z" gives 5 and is refused. The range checks keep each part within its printed
    // width.
    if (std::sscanf(address.c_str(), "%x:%x:%x.%x%c", &domain, &bus, &device, &function, &end) != 4 ||
        domain > 0xffff || bus > 0xff || device > 0x1f || function > 7)
        return std::string();
    // The longest result, such as "ffff:ff:1f.7", is 12 characters plus the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%04x:%02x:%02x.%x", domain, bus, device, function);
    return text;
}

Measured<std::vector<NvmlDevice>> ProbeNvml(const std::string& library)
{
    using Answer = Measured<std::vector<NvmlDevice>>;
    const SharedLibrary nvml(library);
    if (!nvml.IsLoaded())
        return Answer::Unknown("no NVIDIA management library: " + nvml.Error());
    const auto init = nvml.FindFunction<InitFunction>("nvmlInit_v2");
    const auto shutdown = nvml.FindFunction<ShutdownFunction>("nvmlShutdown");
    const auto count = nvml.FindFunction<CountFunction>("nvmlDeviceGetCount_v2");
    const auto handle = nvml.FindFunction<HandleFunction>("nvmlDeviceGetHandleByIndex_v2");
    const auto pciInfo = nvml.FindFunction<PciInfoFunction>("nvmlDeviceGetPciInfo_v3");
    const auto memoryInfo = nvml.FindFunction<MemoryFunction>("nvmlDeviceGetMemoryInfo");
    const auto errorString = nvml.FindFunction<ErrorStringFunction>("nvmlErrorString");
    // errorString is not required here, because failure() falls back to the numeric code without
    // it.
    if (!init || !shutdown || !count || !handle || !pciInfo || !memoryInfo)
        return Answer::Unknown(library + " lacks an entry point (nvmlInit_v2, nvmlDeviceGetMemoryInfo, ...)");
    const auto failure = [&](const char* call, NvmlReturn result) {
        const char* text = errorString != nullptr ? errorString(result) : nullptr;
        return Answer::Unknown(std::string(call) + " failed: " + (text != nullptr ? text : std::to_string(result)));
    };

    if (const NvmlReturn result = init(); result != NvmlSuccess)
        return failure("nvmlInit_v2", result);
    const Session session(shutdown);
    unsigned int devices = 0;
    if (const NvmlReturn result = count(&devices); result != NvmlSuccess)
        return failure("nvmlDeviceGetCount_v2", result);
    if (devices > MaxProbeDevices)
        return Answer::Unknown("the management library lists " + std::to_string(devices) +
                              " devices, more than " + std::to_string(MaxProbeDevices));
    std::vector<NvmlDevice> found;
    for (unsigned int i = 0; i < devices; ++i)
    {
        // A device the library cannot ask (lost, in use by a VM) is left out; the others count.
        NvmlDeviceHandle device = nullptr;
        NvmlPciInfo pci{};
        NvmlMemory memory{};
        if (handle(i, &device) != NvmlSuccess || pciInfo(device, &pci) != NvmlSuccess ||
            memoryInfo(device, &memory) != NvmlSuccess)
            continue;
        // The parser below reads up to a terminator, so one is forced whatever the library wrote.
        pci.busId[sizeof pci.busId - 1] = '\0';
        NvmlDevice answer;
        answer.bus = NormalizedBusAddress(pci.busId);
        // When the text does not parse, the address is built from the numeric fields. They carry
        // no function number, so 0 is written, and the masks keep the text within the buffer.
        if (answer.bus.empty())
        {
            char text[16];
            std::snprintf(text, sizeof text, "%04x:%02x:%02x.0", pci.domain & 0xffffu, pci.bus & 0xffu, pci.device & 0x1fu);
            answer.bus = text;
        }
        answer.totalBytes = memory.total;
        found.push_back(answer);
    }
    return Answer::Known(found);
}
}  // namespace HardwareTests::Probe
