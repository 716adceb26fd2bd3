// An NVIDIA management library standing in for the real one, answering known figures. Its
// structures are declared here from the library's documentation, apart from the probe's own, so
// that a layout mistake in either shows. What it does is chosen by FAKE_NVML_PLAN, read at each
// call:
//   (unset) two devices: 0000:01:00.0 with 12 GiB, 0000:41:00.0 with 24 GiB
//   "init-fails"  nvmlInit_v2 fails as without the kernel driver   "hang"  nvmlInit_v2 never returns
#include "detectionapi/Export.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace
{
std::string Plan()
{
    const char* plan = std::getenv("FAKE_NVML_PLAN");
    return plan != nullptr ? plan : "";
}

struct PciInfo
{
    char busIdLegacy[16];
    unsigned int domain;
    unsigned int bus;
    unsigned int device;
    unsigned int pciDeviceId;
    unsigned int pciSubSystemId;
    char busId[32];
};
struct Memory
{
    unsigned long long total;
    unsigned long long free;
    unsigned long long used;
};

constexpr unsigned long long GiB = 1024ull * 1024 * 1024;
struct FakeDevice
{
    const char* busId;
    unsigned int bus;
    unsigned long long total;
};
const FakeDevice Devices[] = {{"00000000:01:00.0", 0x01, 12 * GiB}, {"00000000:41:00.0", 0x41, 24 * GiB}};
bool Initialized = false;
}  // namespace

extern "C"
{
DETECTIONAPI_PLUGIN_EXPORT int nvmlInit_v2()
{
    if (Plan() == "hang")
        std::this_thread::sleep_for(std::chrono::hours(1));
    if (Plan() == "init-fails")
        return 9;  // NVML_ERROR_DRIVER_NOT_LOADED
    Initialized = true;
    return 0;
}

DETECTIONAPI_PLUGIN_EXPORT int nvmlShutdown()
{
    Initialized = false;
    return 0;
}

DETECTIONAPI_PLUGIN_EXPORT const char* nvmlErrorString(int result)
{
    return result == 9 ? "Driver Not Loaded" : "Unknown Error";
}

DETECTIONAPI_PLUGIN_EXPORT int nvmlDeviceGetCount_v2(unsigned int* count)
{
    if (!Initialized)
        return 1;  // NVML_ERROR_UNINITIALIZED
    *count = 2;
    return 0;
}

DETECTIONAPI_PLUGIN_EXPORT int nvmlDeviceGetHandleByIndex_v2(unsigned int index, void** device)
{
    if (!Initialized || index >= 2)
        return 2;  // NVML_ERROR_INVALID_ARGUMENT
    *device = const_cast<FakeDevice*>(&Devices[index]);
    return 0;
}

DETECTIONAPI_PLUGIN_EXPORT int nvmlDeviceGetPciInfo_v3(void* device, PciInfo* pci)
{
    const FakeDevice& fake = *static_cast<const FakeDevice*>(device);
    std::memset(pci, 0, sizeof *pci);
    std::strcpy(pci->busId, fake.busId);
    pci->bus = fake.bus;
    pci->pciDeviceId = 0x268410de;
    return 0;
}

DETECTIONAPI_PLUGIN_EXPORT int nvmlDeviceGetMemoryInfo(void* device, Memory* memory)
{
    const FakeDevice& fake = *static_cast<const FakeDevice*>(device);
    memory->total = fake.total;
    memory->used = GiB / 2;
    memory->free = fake.total - memory->used;
    return 0;
}
}
