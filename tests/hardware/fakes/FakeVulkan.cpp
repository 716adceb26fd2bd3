// A Vulkan loader standing in for the real one (its structures declared apart from the probe's,
// from the API reference): it answers known figures, so the probes can be checked on any
// machine. What it does is chosen by FAKE_VULKAN_PLAN, read at each call, so one
// build serves the process under test and the helper program it starts:
//   (unset) version 1.3.250, two devices     "1.0"    no vkEnumerateInstanceVersion
//   "fail"  every call fails                  "hang"   vkCreateInstance never returns
//   "chatty" vkCreateInstance prints to standard output, as some loaders and layers do
//   "crash" vkCreateInstance dies of SIGSEGV  "many"   65 devices are counted
#include "detectionapi/Export.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace
{
using VkResult = std::int32_t;
constexpr VkResult Success = 0;
constexpr VkResult InitializationFailed = -3;
using VoidFunction = void (*)();

std::string Plan()
{
    const char* plan = std::getenv("FAKE_VULKAN_PLAN");
    return plan != nullptr ? plan : "";
}

constexpr std::uint32_t Version(std::uint32_t major, std::uint32_t minor, std::uint32_t patch)
{
    return (major << 22) | (minor << 12) | patch;
}

// The leading members of VkPhysicalDeviceProperties; the caller's structure is larger.
struct DevicePropertiesHead
{
    std::uint32_t apiVersion;
    std::uint32_t driverVersion;
    std::uint32_t vendorID;
    std::uint32_t deviceID;
    std::int32_t deviceType;
    char deviceName[256];
};

struct MemoryHeap
{
    std::uint64_t size;
    std::uint32_t flags;
};
struct MemoryType
{
    std::uint32_t propertyFlags;
    std::uint32_t heapIndex;
};
struct MemoryProperties
{
    std::uint32_t memoryTypeCount;
    MemoryType memoryTypes[32];
    std::uint32_t memoryHeapCount;
    MemoryHeap memoryHeaps[16];
};

struct FakeDevice
{
    DevicePropertiesHead properties;
    std::uint64_t heaps[2];  // the first is device-local
};

constexpr std::uint64_t GiB = 1024ull * 1024 * 1024;
// An Intel discrete card (whose driver publishes no memory size) and a software rasterizer.
const FakeDevice Devices[] = {
    {{Version(1, 3, 277), 0x5a40ee, 0x8086, 0x56a0, 2, "Intel(R) Arc(tm) A770 Graphics (DG2)"}, {16 * GiB, 32 * GiB}},
    {{Version(1, 3, 255), 0x1802, 0x10005, 0x0000, 4, "llvmpipe (LLVM 15.0.6, 256 bits)"}, {0, 32 * GiB}},
};
int Instance = 0;

VkResult EnumerateInstanceVersion(std::uint32_t* version)
{
    if (Plan() == "fail")
        return InitializationFailed;
    *version = Version(1, 3, 250);
    return Success;
}

VkResult CreateInstance(const void*, const void*, void** instance)
{
    if (Plan() == "hang")
        std::this_thread::sleep_for(std::chrono::hours(1));
    if (Plan() == "chatty")
    {
        std::printf("vulkan.end\t0\nloader: hello\n");
        std::fflush(stdout);
    }
    if (Plan() == "crash")
    {
        // The default action, whatever handler a sanitizer put in place: the process dies of it.
        std::signal(SIGSEGV, SIG_DFL);
        std::raise(SIGSEGV);
    }
    if (Plan() == "fail")
        return InitializationFailed;
    *instance = &Instance;
    return Success;
}

void DestroyInstance(void*, const void*) {}

VkResult EnumeratePhysicalDevices(void*, std::uint32_t* count, void** devices)
{
    constexpr std::uint32_t total = sizeof Devices / sizeof Devices[0];
    if (devices == nullptr)
    {
        *count = Plan() == "many" ? 65 : total;
        return Success;
    }
    const std::uint32_t written = *count < total ? *count : total;
    for (std::uint32_t i = 0; i < written; ++i)
        devices[i] = const_cast<FakeDevice*>(&Devices[i]);
    *count = written;
    return written < total ? 5 /* VK_INCOMPLETE */ : Success;
}

void GetPhysicalDeviceProperties(void* device, DevicePropertiesHead* properties)
{
    *properties = static_cast<const FakeDevice*>(device)->properties;
}

void GetPhysicalDeviceMemoryProperties(void* device, MemoryProperties* memory)
{
    const FakeDevice& fake = *static_cast<const FakeDevice*>(device);
    std::memset(memory, 0, sizeof *memory);
    memory->memoryHeapCount = 0;
    for (int i = 0; i < 2; ++i)
        if (fake.heaps[i] > 0)
        {
            memory->memoryHeaps[memory->memoryHeapCount].size = fake.heaps[i];
            memory->memoryHeaps[memory->memoryHeapCount].flags = i == 0 ? 1u : 0u;  // DEVICE_LOCAL
            ++memory->memoryHeapCount;
        }
}

template <class Function>
VoidFunction Entry(Function function)
{
    return reinterpret_cast<VoidFunction>(function);
}
}  // namespace

extern "C" DETECTIONAPI_PLUGIN_EXPORT VoidFunction vkGetInstanceProcAddr(void*, const char* name)
{
    const std::string wanted = name;
    if (wanted == "vkEnumerateInstanceVersion")
        return Plan() == "1.0" ? nullptr : Entry(EnumerateInstanceVersion);
    if (wanted == "vkCreateInstance")
        return Entry(CreateInstance);
    if (wanted == "vkDestroyInstance")
        return Entry(DestroyInstance);
    if (wanted == "vkEnumeratePhysicalDevices")
        return Entry(EnumeratePhysicalDevices);
    if (wanted == "vkGetPhysicalDeviceProperties")
        return Entry(GetPhysicalDeviceProperties);
    if (wanted == "vkGetPhysicalDeviceMemoryProperties")
        return Entry(GetPhysicalDeviceMemoryProperties);
    return nullptr;
}
