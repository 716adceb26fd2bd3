#include "ResultStore.h"

#include "CpuFeatures.h"
#include "HardwareResultKeys.h"
#include "SystemResultKeys.h"

#include "detectionapi/resultdatabase/IResultDatabase.h"

#include <cstdint>
#include <limits>

namespace SystemTests
{
namespace
{
// The sizes are kept as unsigned 32-bit values, which interpreters read as numbers of MiB; a
// size beyond that (4 PiB) is stored as the largest value rather than wrapped to a small one.
std::uint32_t Clamp(std::uint64_t value)
{
    constexpr std::uint64_t largest = std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(value > largest ? largest : value);
}
}  // namespace

void StoreOs(Detection::IResultDatabase& database, const OsInfo& info)
{
    using namespace SystemKeys;
    if (info.family)
        database.SetString(OsFamily, info.family->c_str());
    if (info.name)
        database.SetString(OsName, info.name->c_str());
    if (info.versionMajor)
        database.SetULong(OsVersionMajor, *info.versionMajor);
    if (info.versionMinor)
        database.SetULong(OsVersionMinor, *info.versionMinor);
    if (info.kernelName)
        database.SetString(OsKernelName, info.kernelName->c_str());
    if (info.kernelRelease)
        database.SetString(OsKernelRelease, info.kernelRelease->c_str());
    if (info.architecture)
        database.SetString(OsArchitecture, info.architecture->c_str());
    if (info.distributionId)
        database.SetString(OsDistributionId, info.distributionId->c_str());
    if (info.distributionVersion)
        database.SetString(OsDistributionVersion, info.distributionVersion->c_str());
}

void StoreCpu(Detection::IResultDatabase& database, const CpuInfo& info, const std::string& family)
{
    using namespace SystemKeys;
    if (info.name)
        database.SetString(CpuName, info.name->c_str());
    if (info.vendor)
        database.SetString(CpuVendor, info.vendor->c_str());
    if (!family.empty())
        database.SetString(CpuArchitecture, family.c_str());
    if (info.logicalCores)
        database.SetULong(CpuLogicalCores, *info.logicalCores);
    if (info.physicalCores)
        database.SetULong(CpuPhysicalCores, *info.physicalCores);
    if (info.packages)
        database.SetULong(CpuPackages, *info.packages);
    if (info.frequencyMHz)
        database.SetULong(CpuFrequencyMHz, *info.frequencyMHz);
    if (!info.features || family.empty())
        return;
    std::string present;
    for (const std::string& feature : KnownFeatures(family))
    {
        const bool has = info.features->count(feature) != 0;
        database.SetBool(CpuFeatureFormat, has, feature.c_str());
        if (has)
            present += (present.empty() ? "" : " ") + feature;
    }
    database.SetString(CpuFeatures, present.c_str());
}

void StoreMemory(Detection::IResultDatabase& database, const MemoryInfo& info)
{
    using namespace SystemKeys;
    if (info.totalMiB)
        database.SetULong(MemoryTotalMiB, Clamp(*info.totalMiB));
    if (info.availableMiB)
        database.SetULong(MemoryAvailableMiB, Clamp(*info.availableMiB));
    if (info.swapTotalMiB)
        database.SetULong(SwapTotalMiB, Clamp(*info.swapTotalMiB));
    if (info.swapFreeMiB)
        database.SetULong(SwapFreeMiB, Clamp(*info.swapFreeMiB));
}

void StoreStorage(Detection::IResultDatabase& database, const char* which, const StorageInfo& info)
{
    using namespace SystemKeys;
    database.SetString(StoragePathFormat, info.path.c_str(), which);
    if (info.totalMiB)
        database.SetULong(StorageTotalFormat, Clamp(*info.totalMiB), which);
    if (info.freeMiB)
        database.SetULong(StorageFreeFormat, Clamp(*info.freeMiB), which);
}

void StoreDisplays(Detection::IResultDatabase& database, const DisplayInfo& info)
{
    using namespace SystemKeys;
    unsigned int hardware = 0;
    while (hardware < info.adapters.size() && !info.adapters[hardware].software)
        ++hardware;
    database.SetULong(GpuCount, hardware);
    for (unsigned int i = 0; i < info.adapters.size(); ++i)
    {
        const DisplayAdapter& adapter = info.adapters[i];
        if (adapter.software)
            database.SetBool(HardwareKeys::GpuSoftwareFormat, true, i);
        if (adapter.wddmVersion)
            database.SetString(HardwareKeys::GpuWddmVersionFormat, adapter.wddmVersion->c_str(), i);
        if (adapter.sharedMemoryMiB)
            database.SetULong(HardwareKeys::GpuSharedMemoryFormat, Clamp(*adapter.sharedMemoryMiB), i);
        if (adapter.name)
            database.SetString(GpuNameFormat, adapter.name->c_str(), i);
        if (adapter.vendor)
            database.SetString(GpuVendorFormat, adapter.vendor->c_str(), i);
        if (adapter.vendorId)
            database.SetString(GpuVendorIdFormat, adapter.vendorId->c_str(), i);
        if (adapter.deviceId)
            database.SetString(GpuDeviceIdFormat, adapter.deviceId->c_str(), i);
        if (adapter.driver)
            database.SetString(GpuDriverFormat, adapter.driver->c_str(), i);
        if (adapter.bus)
            database.SetString(GpuBusFormat, adapter.bus->c_str(), i);
        if (adapter.memoryMiB)
            database.SetULong(GpuMemoryFormat, Clamp(*adapter.memoryMiB), i);
    }
    database.SetULong(MonitorCount, static_cast<std::uint32_t>(info.monitors.size()));
    for (unsigned int i = 0; i < info.monitors.size(); ++i)
    {
        const Monitor& monitor = info.monitors[i];
        database.SetString(MonitorConnectorFormat, monitor.connector.c_str(), i);
        if (monitor.adapter)
            database.SetULong(MonitorAdapterFormat, *monitor.adapter, i);
        if (monitor.width && monitor.height)
        {
            database.SetULong(MonitorWidthFormat, *monitor.width, i);
            database.SetULong(MonitorHeightFormat, *monitor.height, i);
        }
    }
}
}  // namespace SystemTests
