/*
 * Writes measurements into the result database, one function per group. Apart from the
 * StoreStorage overload for a directory without a name, each puts the group's MissingReasons into
 * a Storer, which stores a value under its key or, when the optional is empty, the reason found
 * for that key. Values whose absence is itself an answer, such as a memory limit that does not
 * apply, are written to the database directly and skipped when empty. Usable cores, usable memory
 * and the number of hardware adapters are derived here from the measured fields.
 */
#include "ResultStore.h"

#include "CpuFeatures.h"
#include "FormatKey.h"
#include "HardwareResultKeys.h"
#include "SystemResultKeys.h"
#include "UnknownReason.h"

#include "detectionapi/resultdatabase/IResultDatabase.h"

#include <algorithm>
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
    // 4294967296 becomes 4294967295, where the cast alone would give 0.
    return static_cast<std::uint32_t>(value > largest ? largest : value);
}

// Stores a value under key, or why there is none. Keys are expanded already and handed on
// through "%s".
class Storer
{
public:
    // Both arguments are kept as references, so the database and the reasons must outlive the
    // Storer.
    Storer(Detection::IResultDatabase& database, const MissingReasons& missing) : m_db(database), m_missing(missing) {}

    void Text(const std::string& key, const std::optional<std::string>& value)
    {
        if (value)
            m_db.SetString("%s", value->c_str(), key.c_str());
        else
            Missing(key);
    }

    void Number(const std::string& key, const std::optional<std::uint64_t>& value)
    {
        if (value)
            m_db.SetULong("%s", Clamp(*value), key.c_str());
        else
            Missing(key);
    }

    void Flag(const std::string& key, const std::optional<bool>& value)
    {
        if (value)
            m_db.SetBool("%s", *value, key.c_str());
        else
            Missing(key);
    }

    // The reason is looked up by the same expanded key the value would have had, so a measurement
    // must file its reasons under expanded keys, "gpu0.memory.mib" and not the format.
    void Missing(const std::string& key) { SystemKeys::StoreUnknownReason(m_db, key, m_missing.For(key)); }

private:
    Detection::IResultDatabase& m_db;
    const MissingReasons& m_missing;
};

// The processors allowed, lowered to a bandwidth limit rounded up to whole processors: 2500
// millicores may keep three processors busy part of the time.
std::optional<unsigned int> UsableCores(std::optional<unsigned int> allowed, std::optional<unsigned int> quota)
{
    // Without a quota the allowed count stands. Without an allowed count the result is empty, even
    // if a quota is known, since a quota alone does not tell how many processors there are.
    if (!allowed || !quota)
        return allowed;
    // 2500 gives 2 + 1 = 3, and 2000 gives 2. Testing the remainder avoids the overflow that
    // adding 999 before the division could cause. The lower bound of 1 below keeps a quota of 0
    // from yielding no processor at all.
    const unsigned int whole = *quota / 1000 + (*quota % 1000 != 0 ? 1 : 0);
    return std::min(*allowed, std::max(whole, 1u));
}

std::optional<std::uint64_t> Wide(const std::optional<unsigned int>& value)
{
    if (!value)
        return std::nullopt;
    return *value;
}
}  // namespace

void StoreOs(Detection::IResultDatabase& database, const OsInfo& info)
{
    using namespace SystemKeys;
    Storer put(database, info.missing);
    put.Text(OsFamily, info.family);
    put.Text(OsName, info.name);
    put.Number(OsVersionMajor, Wide(info.versionMajor));
    put.Number(OsVersionMinor, Wide(info.versionMinor));
    put.Text(OsKernelName, info.kernelName);
    put.Text(OsKernelRelease, info.kernelRelease);
    put.Text(OsArchitecture, info.architecture);
    put.Text(OsDistributionId, info.distributionId);
    put.Text(OsDistributionVersion, info.distributionVersion);
}

void StoreVirtualMachine(Detection::IResultDatabase& database, const VirtualInfo& info)
{
    Storer put(database, info.missing);
    put.Text(SystemKeys::SystemVirtualMachine, info.machine);
    put.Text(SystemKeys::SystemContainer, info.container);
}

void StoreVirtualization(Detection::IResultDatabase& database, const VirtualizationInfo& info)
{
    Storer put(database, info.missing);
    put.Flag(SystemKeys::CpuVirtualizationSupported, info.supported);
    put.Flag(SystemKeys::CpuVirtualizationUsable, info.usable);
}

void StorePartitionStyle(Detection::IResultDatabase& database, const std::optional<std::string>& style,
                         const std::string& whyMissing)
{
    // Storer looks reasons up in a MissingReasons, so the single text becomes the group's reason.
    // It is a named local because Storer only refers to it.
    MissingReasons missing;
    missing.all = whyMissing;
    Storer(database, missing).Text(SystemKeys::StoragePartitions, style);
}

void StoreCpu(Detection::IResultDatabase& database, const CpuInfo& info, const std::string& family)
{
    using namespace SystemKeys;
    Storer put(database, info.missing);
    put.Text(CpuName, info.name);
    put.Text(CpuVendor, info.vendor);
    const char* noArchitecture = "the operating system test stored no os.architecture";
    // The family is handed in by the caller and is no field of info, so its absence gets a reason
    // of its own instead of one from info.missing.
    if (!family.empty())
        database.SetString(CpuArchitecture, family.c_str());
    else
        StoreUnknownReason(database, CpuArchitecture, noArchitecture);
    put.Number(CpuLogicalCores, Wide(info.logicalCores));
    put.Number(CpuPhysicalCores, Wide(info.physicalCores));
    put.Number(CpuPackages, Wide(info.packages));
    put.Number(CpuFrequencyMHz, Wide(info.frequencyMHz));
    // Where the process's own share cannot be read, it may use what the machine has online.
    const std::optional<unsigned int> allowed = info.allowedCores ? info.allowedCores : info.logicalCores;
    put.Number(CpuAllowedCores, Wide(allowed));
    // A limit that does not apply is no unknown value: nothing is stored for it. One that could
    // not be looked for has a reason instead, and so has the usable count it would lower.
    const bool quotaUnknown = !info.quotaMillicores && info.missing.byKey.count(CpuQuotaMillicores) != 0;
    // Three outcomes: a limit is stored as it is; a reason filed under exactly this key is passed
    // on; otherwise nothing is written. The group's reason alone does not count as an unknown
    // quota.
    if (info.quotaMillicores)
        database.SetULong(CpuQuotaMillicores, *info.quotaMillicores);
    else if (quotaUnknown)
        put.Missing(CpuQuotaMillicores);
    // With 8 allowed processors, a quota of 2500 stores 3 and no quota stores 8. An unknown quota
    // stores a reason, because 8 might be too many.
    put.Number(CpuUsableCores, quotaUnknown ? std::nullopt : Wide(UsableCores(allowed, info.quotaMillicores)));
    // Likewise the core kinds of a machine with one kind.
    if (info.performanceCores && info.efficiencyCores)
    {
        // The two counts are stored as a pair or not at all; one without the other is dropped
        // without a reason.
        database.SetULong(CpuPerformanceCores, *info.performanceCores);
        database.SetULong(CpuEfficiencyCores, *info.efficiencyCores);
    }
    // Without a family no feature table can be chosen, so the function ends before any single
    // feature is stored.
    if (family.empty())
    {
        StoreUnknownReason(database, CpuFeatures, noArchitecture);
        return;
    }
    if (!info.features)
    {
        // Returning here keeps unmeasured features from being stored as false, which would read as
        // "absent".
        put.Missing(CpuFeatures);
        return;
    }
    // The text follows the order of the table, not that of the measured set. A measured feature
    // the table does not list is stored neither as a bool nor in the text.
    std::string present;
    for (const std::string& feature : KnownFeatures(family))
    {
        const bool has = info.features->count(feature) != 0;
        database.SetBool(CpuFeatureFormat, has, feature.c_str());
        if (has)
            present += (present.empty() ? "" : " ") + feature;
    }
    // An empty text is a valid answer here: the features were measured, and none of the table's
    // names is among them. A family without a table ends here too, with no bools stored.
    database.SetString(CpuFeatures, present.c_str());
}

void StoreMemory(Detection::IResultDatabase& database, const MemoryInfo& info)
{
    using namespace SystemKeys;
    Storer put(database, info.missing);
    put.Number(MemoryTotalMiB, info.totalMiB);
    put.Number(MemoryAvailableMiB, info.availableMiB);
    put.Number(SwapTotalMiB, info.swapTotalMiB);
    put.Number(SwapFreeMiB, info.swapFreeMiB);
    // As with the CPU quota, only a reason under the limit's own key makes the limit unknown;
    // otherwise an empty limit means that none applies.
    const bool limitUnknown = !info.limitMiB && info.missing.byKey.count(MemoryLimitMiB) != 0;
    if (info.limitMiB)
        database.SetULong(MemoryLimitMiB, Clamp(*info.limitMiB));
    else if (limitUnknown)
        put.Missing(MemoryLimitMiB);
    // What the process may use: the machine's memory, or the limit where that is lower. Written
    // with plain values: GCC's uninitialized-use analysis misreads an optional copied from a
    // conditional under the thread sanitizer.
    if (limitUnknown || !info.totalMiB)
    {
        // The total alone could promise more than an undetermined limit allows, so a reason is
        // stored instead of a number.
        put.Number(MemoryUsableMiB, std::nullopt);
        return;
    }
    // A total of 16384 with a limit of 4096 gives 4096; a limit of 32768 leaves 16384.
    std::uint64_t usable = *info.totalMiB;
    if (info.limitMiB && *info.limitMiB < usable)
        usable = *info.limitMiB;
    put.Number(MemoryUsableMiB, usable);
}

void StoreStorage(Detection::IResultDatabase& database, const char* which, const StorageInfo& info)
{
    using namespace SystemKeys;
    Storer put(database, info.missing);
    // The path is stored even where the sizes and the kind are missing, so their reasons can be
    // matched to a directory.
    database.SetString(StoragePathFormat, info.path.c_str(), which);
    put.Number(SystemKeys::FormatKey(StorageTotalFormat, which), info.totalMiB);
    put.Number(SystemKeys::FormatKey(StorageFreeFormat, which), info.freeMiB);
    put.Text(SystemKeys::FormatKey(StorageKindFormat, which), info.kind);
}

void StoreStorage(Detection::IResultDatabase& database, const char* which, std::nullopt_t, const std::string& reason)
{
    using namespace SystemKeys;
    // All four keys get the same reason, the path included, as there is no directory to measure.
    StoreUnknownReason(database, SystemKeys::FormatKey(StoragePathFormat, which), reason);
    StoreUnknownReason(database, SystemKeys::FormatKey(StorageTotalFormat, which), reason);
    StoreUnknownReason(database, SystemKeys::FormatKey(StorageFreeFormat, which), reason);
    StoreUnknownReason(database, SystemKeys::FormatKey(StorageKindFormat, which), reason);
}

void StoreDisplays(Detection::IResultDatabase& database, const DisplayInfo& info)
{
    using namespace SystemKeys;
    Storer put(database, info.missing);
    if (!info.listed)
    {
        // No count is written, since a 0 would claim that the system was asked and has no adapter
        // or monitor.
        put.Missing(GpuCount);
        put.Missing(MonitorCount);
        return;
    }
    // Counting stops at the first software adapter, so the list must have the hardware ones in
    // front: hardware, hardware, software gives 2. A hardware adapter behind a software one would
    // not be counted.
    unsigned int hardware = 0;
    while (hardware < info.adapters.size() && !info.adapters[hardware].software)
        ++hardware;
    database.SetULong(GpuCount, hardware);
    // The loop runs over software adapters as well, so indices at and above the stored count can
    // occur: in that example the software adapter is stored under index 2.
    for (unsigned int i = 0; i < info.adapters.size(); ++i)
    {
        const DisplayAdapter& adapter = info.adapters[i];
        // Only where the system tells them: most adapters have neither.
        if (adapter.software)
            database.SetBool(HardwareKeys::GpuSoftwareFormat, true, i);
        if (adapter.wddmVersion)
            database.SetString(HardwareKeys::GpuWddmVersionFormat, adapter.wddmVersion->c_str(), i);
        if (adapter.sharedMemoryMiB)
            database.SetULong(HardwareKeys::GpuSharedMemoryFormat, Clamp(*adapter.sharedMemoryMiB), i);
        put.Text(SystemKeys::FormatKey(GpuNameFormat, i), adapter.name);
        put.Text(SystemKeys::FormatKey(GpuVendorFormat, i), adapter.vendor);
        put.Text(SystemKeys::FormatKey(GpuVendorIdFormat, i), adapter.vendorId);
        put.Text(SystemKeys::FormatKey(GpuDeviceIdFormat, i), adapter.deviceId);
        put.Text(SystemKeys::FormatKey(GpuDriverFormat, i), adapter.driver);
        put.Text(SystemKeys::FormatKey(GpuBusFormat, i), adapter.bus);
        put.Number(SystemKeys::FormatKey(GpuMemoryFormat, i), adapter.memoryMiB);
    }
    database.SetULong(MonitorCount, static_cast<std::uint32_t>(info.monitors.size()));
    for (unsigned int i = 0; i < info.monitors.size(); ++i)
    {
        const Monitor& monitor = info.monitors[i];
        database.SetString(MonitorConnectorFormat, monitor.connector.c_str(), i);
        // The index refers to the same adapter order as the gpu keys above, so neither list may be
        // reordered on its own.
        if (monitor.adapter)
            database.SetULong(MonitorAdapterFormat, *monitor.adapter, i);
        else
            put.Missing(SystemKeys::FormatKey(MonitorAdapterFormat, i));
        // A mode needs both sides: if only one is known, it is not stored, and both keys get a
        // reason.
        if (monitor.width && monitor.height)
        {
            database.SetULong(MonitorWidthFormat, *monitor.width, i);
            database.SetULong(MonitorHeightFormat, *monitor.height, i);
        }
        else
        {
            put.Missing(SystemKeys::FormatKey(MonitorWidthFormat, i));
            put.Missing(SystemKeys::FormatKey(MonitorHeightFormat, i));
        }
    }
}
}  // namespace SystemTests
