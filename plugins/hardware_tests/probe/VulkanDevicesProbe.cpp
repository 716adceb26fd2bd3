/*
 * Lists the physical devices a Vulkan loader reports, with their ids, type, versions, name and
 * largest device-local heap. ProbeVulkanDevices gets each call through the loader's entry
 * function: vkCreateInstance without an instance, the others with the one just created. The
 * Instance guard is declared after the library, so the instance is destroyed before the library
 * goes. The structures mirror the C API's binary layout, because the loader and drivers read and
 * write them directly.
 */
#include "Probes.h"
#include "VulkanEntry.h"

#include <cstdint>
#include <cstring>

namespace HardwareTests::Probe
{
using PluginCommon::SharedLibrary;

namespace
{
// From the Vulkan API reference, beside what VulkanEntry.h declares; only what is used here.
constexpr VkResult VkIncomplete = 5;
using Handle = VkHandle;

struct ApplicationInfo
{
    std::int32_t sType;  // 0: VK_STRUCTURE_TYPE_APPLICATION_INFO
    const void* pNext;
    const char* pApplicationName;
    std::uint32_t applicationVersion;
    const char* pEngineName;
    std::uint32_t engineVersion;
    std::uint32_t apiVersion;
};
// Read by the loader through a pointer, so the member order and types must stay as they are,
// including the members that are left null or zero.
struct InstanceCreateInfo
{
    std::int32_t sType;  // 1: VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO
    const void* pNext;
    std::uint32_t flags;
    const ApplicationInfo* pApplicationInfo;
    std::uint32_t enabledLayerCount;
    const char* const* ppEnabledLayerNames;
    std::uint32_t enabledExtensionCount;
    const char* const* ppEnabledExtensionNames;
};
// The leading members of VkPhysicalDeviceProperties; the structure goes on with the pipeline
// cache id and the device limits (824 bytes in all), which are not needed.
struct DevicePropertiesHead
{
    std::uint32_t apiVersion;
    std::uint32_t driverVersion;
    std::uint32_t vendorID;
    std::uint32_t deviceID;
    std::int32_t deviceType;
    char deviceName[256];
};
struct MemoryType
{
    std::uint32_t propertyFlags;
    std::uint32_t heapIndex;
};
// The 8-byte alignment of size pads each heap to 16 bytes on 64-bit platforms, as in the C
// declaration; packing the structure would misplace every heap after the first.
struct MemoryHeap
{
    std::uint64_t size;
    std::uint32_t flags;
};
// The driver fills the whole structure, so both arrays keep their full API lengths of 32 and 16
// even when the counts are small.
struct MemoryProperties
{
    std::uint32_t memoryTypeCount;
    MemoryType memoryTypes[32];
    std::uint32_t memoryHeapCount;
    MemoryHeap memoryHeaps[16];
};
constexpr std::uint32_t HeapDeviceLocal = 1;

using CreateInstanceFunction = VkResult (*)(const InstanceCreateInfo* info, const void* allocator, Handle* instance);
using DestroyInstanceFunction = void (*)(Handle instance, const void* allocator);
using EnumerateDevicesFunction = VkResult (*)(Handle instance, std::uint32_t* count, Handle* devices);
using PropertiesFunction = void (*)(Handle device, void* properties);
using MemoryPropertiesFunction = void (*)(Handle device, MemoryProperties* memory);

// Takes the VkPhysicalDeviceType number. Zero, which Vulkan itself calls "other", and values added
// later both end in the default.
const char* TypeName(std::int32_t type)
{
    switch (type)
    {
    case 1: return "integrated";
    case 2: return "discrete";
    case 3: return "virtual";
    case 4: return "cpu";
    default: return "other";
    }
}

// Owns the instance and destroys it at scope end. Copying is deleted because two owners would
// destroy the same handle twice.
class Instance
{
public:
    Instance(Handle instance, DestroyInstanceFunction destroy) : m_instance(instance), m_destroy(destroy) {}
    ~Instance() { m_destroy(m_instance, nullptr); }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;
    Handle Get() const { return m_instance; }

private:
    Handle m_instance;
    DestroyInstanceFunction m_destroy;
};
}  // namespace

Measured<std::vector<VulkanDevice>> ProbeVulkanDevices(const std::string& loader)
{
    using Answer = Measured<std::vector<VulkanDevice>>;
    const SharedLibrary library(loader);
    const Measured<GetInstanceProcAddrFunction> entry = FindLoaderEntry(library, loader);
    if (!entry.value)
        return Answer::Unknown(entry.why);
    const GetInstanceProcAddrFunction getProcAddress = *entry.value;
    const auto create = reinterpret_cast<CreateInstanceFunction>(getProcAddress(nullptr, "vkCreateInstance"));
    if (create == nullptr)
        return Answer::Unknown(loader + " has no vkCreateInstance");

    // Vulkan 1.0 is accepted by every loader; the devices report their own versions anyway.
    const ApplicationInfo application{0, nullptr, "detectionapi", 1, nullptr, 0, 1u << 22};
    // No layers or extensions are requested here. The structure points at application, which
    // therefore has to live until create returns.
    const InstanceCreateInfo info{1, nullptr, 0, &application, 0, nullptr, 0, nullptr};
    Handle handle = nullptr;
    if (const VkResult result = create(&info, nullptr, &handle); result != VkSuccess)
        return Answer::Unknown("vkCreateInstance failed with " + std::to_string(result));
    const auto destroy = reinterpret_cast<DestroyInstanceFunction>(getProcAddress(handle, "vkDestroyInstance"));
    const auto enumerate = reinterpret_cast<EnumerateDevicesFunction>(getProcAddress(handle, "vkEnumeratePhysicalDevices"));
    const auto properties = reinterpret_cast<PropertiesFunction>(getProcAddress(handle, "vkGetPhysicalDeviceProperties"));
    const auto memoryProperties =
        reinterpret_cast<MemoryPropertiesFunction>(getProcAddress(handle, "vkGetPhysicalDeviceMemoryProperties"));
    // The guard below cannot work without destroy, so this is checked on its own first; the other
    // entry points are checked once the guard exists, so that returning there destroys the
    // instance.
    if (destroy == nullptr)
        return Answer::Unknown(loader + " has no vkDestroyInstance");
    const Instance instance(handle, destroy);
    if (!enumerate || !properties || !memoryProperties)
        return Answer::Unknown(loader + " lacks a physical device entry point");

    // With a null array the call only stores the number of devices; the second call then fills an
    // array of that size.
    std::uint32_t count = 0;
    if (const VkResult result = enumerate(instance.Get(), &count, nullptr); result != VkSuccess)
        return Answer::Unknown("vkEnumeratePhysicalDevices failed with " + std::to_string(result));
    if (count > MaxProbeDevices)
        return Answer::Unknown("the Vulkan loader lists " + std::to_string(count) + " devices, more than " +
                               std::to_string(MaxProbeDevices));
    // count goes in as the capacity and comes back as the number of handles written.
    std::vector<Handle> devices(count);
    const VkResult listed = enumerate(instance.Get(), &count, devices.data());
    // VkIncomplete means that more devices appeared between the two calls. Those that fitted are
    // valid and are still reported.
    if (listed != VkSuccess && listed != VkIncomplete)
        return Answer::Unknown("vkEnumeratePhysicalDevices failed with " + std::to_string(listed));
    // Drops slots the second call did not fill: if the first call said 3 and the second wrote 2,
    // the third handle is still null and must not be queried.
    devices.resize(count);

    std::vector<VulkanDevice> found;
    for (Handle device : devices)
    {
        // The driver writes the full properties structure, not just the head, so the buffer has to
        // be larger than its 824 bytes. It is aligned to 8 because the full structure holds 64-bit
        // members.
        alignas(8) unsigned char storage[2048] = {};
        properties(device, storage);
        DevicePropertiesHead head;
        // Copying the leading bytes out gives a proper DevicePropertiesHead without reading the
        // byte buffer through a pointer of another type.
        std::memcpy(&head, storage, sizeof head);
        head.deviceName[sizeof head.deviceName - 1] = '\0';
        MemoryProperties memory{};
        memoryProperties(device, &memory);
        VulkanDevice answer;
        answer.vendorId = head.vendorID;
        answer.deviceId = head.deviceID;
        answer.type = TypeName(head.deviceType);
        answer.apiVersion = head.apiVersion;
        answer.driverVersion = head.driverVersion;
        answer.name = head.deviceName;
        // Takes the largest device-local heap, not the sum: local heaps of 256 MiB and 8 GiB give
        // 8 GiB. The bound of 16 keeps the index inside the array whatever count the driver
        // reports.
        for (std::uint32_t i = 0; i < memory.memoryHeapCount && i < 16; ++i)
            if ((memory.memoryHeaps[i].flags & HeapDeviceLocal) != 0 && memory.memoryHeaps[i].size > answer.localHeapBytes)
                answer.localHeapBytes = memory.memoryHeaps[i].size;
        found.push_back(answer);
    }
    return Answer::Known(found);
}
}  // namespace HardwareTests::Probe
