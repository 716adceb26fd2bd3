// What the system tests store: the keys, their text forms, and that unknown values are left out.
#include "ResultStore.h"
#include "SystemResultKeys.h"
#include "SystemTestRuns.h"
#include "UnknownReason.h"

#include "detectionapi/resultdatabase/internal/ResultDatabase.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace SystemTests;

// The expected text has one "key, tab, value" line per entry, sorted by key, so the order in which
// StoreOs writes does not matter.
TEST(ResultStore, OperatingSystemKeysAndWhyTheOthersAreMissing)
{
    Detection::ResultDatabase database;
    OsInfo info;
    info.family = "linux";
    info.name = "Debian GNU/Linux 12 (bookworm)";
    info.kernelRelease = "6.1.0-18-amd64";
    info.versionMajor = 6;
    info.versionMinor = 1;
    info.architecture = "x86_64";
    info.missing.Set(SystemKeys::OsKernelName, "/proc/sys/kernel/ostype: No such file or directory");
    // The architecture is set above, so the value wins and no unknown.os.architecture line is
    // expected.
    info.missing.Set(SystemKeys::OsArchitecture, "a reason for a value that is there is not stored");
    // The general reason serves a missing value that has no reason of its own: both distribution
    // keys get it, while os.kernel.name keeps its specific one.
    info.missing.all = "/etc/os-release: No such file or directory";
    StoreOs(database, info);
    EXPECT_EQ(database.Output(),
              "os.architecture\tx86_64\n"
              "os.family\tlinux\n"
              "os.kernel.release\t6.1.0-18-amd64\n"
              "os.name\tDebian GNU/Linux 12 (bookworm)\n"
              "os.version.major\t6\n"
              "os.version.minor\t1\n"
              "unknown.os.distribution.id\t/etc/os-release: No such file or directory\n"
              "unknown.os.distribution.version\t/etc/os-release: No such file or directory\n"
              "unknown.os.kernel.name\t/proc/sys/kernel/ostype: No such file or directory\n");
}

// One set of flags is stored under different families, to show that the family chooses which
// features are written and which are passed over.
TEST(ResultStore, ProcessorFeaturesFollowTheFamilyTable)
{
    CpuInfo info;
    info.name = "Some CPU";
    info.logicalCores = 8;
    info.physicalCores = 4;
    info.frequencyMHz = 3600;
    // The set mixes flags of two families with one that neither table holds. Being a std::set it
    // iterates as avx2, hypervisor, neon, sse2, so the "sse2 avx2" expected below cannot come from
    // its own order.
    info.features = std::set<std::string>{"sse2", "avx2", "neon", "hypervisor"};

    Detection::ResultDatabase x86;
    StoreCpu(x86, info, "x86");
    EXPECT_EQ(x86.GetString(SystemKeys::CpuArchitecture, 0), "x86");
    EXPECT_EQ(x86.GetULong(SystemKeys::CpuLogicalCores, 0), 8u);
    EXPECT_EQ(x86.GetULong(SystemKeys::CpuPhysicalCores, 0), 4u);
    EXPECT_EQ(x86.GetULong(SystemKeys::CpuFrequencyMHz, 0), 3600u);
    EXPECT_EQ(x86.GetCount(SystemKeys::CpuPackages), 0u);
    EXPECT_EQ(x86.GetCount(SystemKeys::CpuVendor), 0u);
    EXPECT_TRUE(x86.GetBool(SystemKeys::CpuFeatureFormat, 0, "sse2"));
    EXPECT_TRUE(x86.GetBool(SystemKeys::CpuFeatureFormat, 0, "avx2"));
    EXPECT_FALSE(x86.GetBool(SystemKeys::CpuFeatureFormat, 0, "avx")) << "absent features are stored as false";
    EXPECT_EQ(x86.GetCount(SystemKeys::CpuFeatureFormat, "neon"), 0u) << "not a feature of the family";
    EXPECT_EQ(x86.GetCount(SystemKeys::CpuFeatureFormat, "hypervisor"), 0u) << "not in the table";
    EXPECT_EQ(x86.GetString(SystemKeys::CpuFeatures, 0), "sse2 avx2") << "in table order";

    Detection::ResultDatabase arm;
    StoreCpu(arm, info, "arm");
    EXPECT_TRUE(arm.GetBool(SystemKeys::CpuFeatureFormat, 0, "neon"));
    EXPECT_EQ(arm.GetCount(SystemKeys::CpuFeatureFormat, "sse2"), 0u);
    EXPECT_EQ(arm.GetString(SystemKeys::CpuFeatures, 0), "neon");

    Detection::ResultDatabase unknownFamily;
    StoreCpu(unknownFamily, info, "");
    EXPECT_EQ(unknownFamily.GetCount(SystemKeys::CpuArchitecture), 0u);
    EXPECT_EQ(unknownFamily.GetCount(SystemKeys::CpuFeatures), 0u);

    Detection::ResultDatabase noFlags;
    // An absent set means the flags could not be read, which differs from a set lacking a flag:
    // above, avx was stored as false, here not even sse2 gets an entry.
    info.features.reset();
    StoreCpu(noFlags, info, "x86");
    EXPECT_EQ(noFlags.GetCount(SystemKeys::CpuFeatures), 0u);
    EXPECT_EQ(noFlags.GetCount(SystemKeys::CpuFeatureFormat, "sse2"), 0u) << "unknown is not false";
}

// What the process can use follows from the machine's figures and the limits that apply; a
// limit that does not apply is not stored, and a machine of one kind stores no core kinds.
TEST(ResultStore, UsableProcessorsAndMemory)
{
    // A row holds what was measured, then the expected usable count. The quota is in thousandths
    // of a processor and rounds up, and the lower of it and the allowed processors is the result:
    // 2500 gives 3 of 16, while 8000 gives 8, cut to the 4 allowed.
    struct Cpu
    {
        std::optional<unsigned int> logical, allowed, quota;
        std::optional<std::uint32_t> usable;
    };
    const Cpu cpus[] = {
        {16u, 2u, std::nullopt, 2u},   // a cpuset of two
        {16u, 16u, 2500u, 3u},         // 2.5 processors keep three busy
        {16u, 4u, 8000u, 4u},          // a quota above the cpuset does not raise it
        {16u, 16u, 100u, 1u},          // a tenth of a processor still runs on one
        {16u, std::nullopt, 4000u, 4u},  // the cpuset unread: the online processors
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Cpu& row : cpus)
    {
        CpuInfo info;
        info.logicalCores = row.logical;
        info.allowedCores = row.allowed;
        info.quotaMillicores = row.quota;
        Detection::ResultDatabase database;
        StoreCpu(database, info, "x86");
        // The count is asserted first, so that the reads below find a value at index 0. The last
        // row, with nothing known, must store no usable count.
        ASSERT_EQ(database.GetCount(SystemKeys::CpuUsableCores), row.usable ? 1u : 0u);
        if (row.usable)
        {
            EXPECT_EQ(database.GetULong(SystemKeys::CpuUsableCores, 0), *row.usable);
            // With the cpuset unread, the allowed count is stored as the logical one, 16 in the
            // fifth row. The argument of value_or is evaluated even when allowed is set, so a row
            // with a usable count must also give logical.
            EXPECT_EQ(database.GetULong(SystemKeys::CpuAllowedCores, 0), row.allowed.value_or(*row.logical));
        }
        // The quota is stored whenever it was measured, even the 8000 that does not lower the
        // result.
        EXPECT_EQ(database.GetCount(SystemKeys::CpuQuotaMillicores), row.quota ? 1u : 0u);
        EXPECT_EQ(database.GetCount("unknown.%s", SystemKeys::CpuQuotaMillicores), 0u) << "no limit is no unknown";
        // The counts are unsigned, so a sum of 0 means that both are 0.
        EXPECT_EQ(database.GetCount(SystemKeys::CpuPerformanceCores) + database.GetCount(SystemKeys::CpuEfficiencyCores), 0u);
    }

    // The usable memory is the lower of total and limit, in MiB. The measured figures have 64
    // bits, the stored one 32.
    struct Memory
    {
        std::optional<std::uint64_t> total, limit;
        std::optional<std::uint32_t> usable;
    };
    const Memory memories[] = {
        {24099u, 4096u, 4096u},
        {24099u, 65536u, 24099u},  // a limit above the machine's memory
        {24099u, std::nullopt, 24099u},
        {std::nullopt, 4096u, std::nullopt},  // the lower of an unknown is unknown
    };
    for (const Memory& row : memories)
    {
        MemoryInfo info;
        info.totalMiB = row.total;
        info.limitMiB = row.limit;
        Detection::ResultDatabase database;
        StoreMemory(database, info);
        ASSERT_EQ(database.GetCount(SystemKeys::MemoryUsableMiB), row.usable ? 1u : 0u);
        if (row.usable)
        {
            EXPECT_EQ(database.GetULong(SystemKeys::MemoryUsableMiB, 0), *row.usable);
        }
        // A limit is stored as measured even when it changes nothing: 65536 on a machine with
        // 24099, and 4096 where the total is unknown.
        EXPECT_EQ(database.GetCount(SystemKeys::MemoryLimitMiB), row.limit ? 1u : 0u);
    }

    // A limit that could not be looked for: unknown with its reason, and so is the usable figure.
    {
        // The totals alone would give a usable figure, as the row of 24099 without a limit shows.
        // The reasons set here must hold it back, since an unseen limit might be lower.
        CpuInfo cpu;
        cpu.logicalCores = 16;
        cpu.missing.Set(SystemKeys::CpuQuotaMillicores, "refused");
        cpu.missing.Set(SystemKeys::CpuUsableCores, "refused");
        MemoryInfo memory;
        memory.totalMiB = 24099;
        memory.missing.Set(SystemKeys::MemoryLimitMiB, "refused");
        memory.missing.Set(SystemKeys::MemoryUsableMiB, "refused");
        Detection::ResultDatabase refused;
        StoreCpu(refused, cpu, "x86");
        StoreMemory(refused, memory);
        for (const char* key : {SystemKeys::CpuQuotaMillicores, SystemKeys::CpuUsableCores, SystemKeys::MemoryLimitMiB,
                                SystemKeys::MemoryUsableMiB})
        {
            SCOPED_TRACE(key);
            EXPECT_EQ(refused.GetCount("%s", key), 0u);
            EXPECT_EQ(refused.GetString("unknown.%s", 0, key), "refused");
        }
    }

    // The core kinds are stored as measured and need no logical or physical count beside them.
    CpuInfo hybrid;
    hybrid.performanceCores = 6;
    hybrid.efficiencyCores = 8;
    Detection::ResultDatabase database;
    StoreCpu(database, hybrid, "x86");
    EXPECT_EQ(database.GetULong(SystemKeys::CpuPerformanceCores, 0), 6u);
    EXPECT_EQ(database.GetULong(SystemKeys::CpuEfficiencyCores, 0), 8u);
}

TEST(ResultStore, MemoryAndStorageSizes)
{
    Detection::ResultDatabase database;
    MemoryInfo memory;
    memory.totalMiB = 16000;
    memory.availableMiB = 9000;
    // Zero is a known amount, so it is stored as 0 and not reported as unknown.
    memory.swapTotalMiB = 0;
    // Wrapping to 32 bits would give 1705032704, a plausible but false size; 4294967295 is
    // expected. Nothing compares it with the swap total of 0.
    memory.swapFreeMiB = 6000000000ull;  // beyond 32 bits: kept at the largest value, not wrapped
    StoreMemory(database, memory);
    StorageInfo storage;
    storage.path = "/home/user";
    // The free space and the kind are left unset with no reason given, so both must appear with
    // the default "not reported by the system".
    storage.totalMiB = 500000;
    StoreStorage(database, SystemKeys::StorageHome, storage);
    // With no measurement at all, each of the four fields carries the reason passed in, the path
    // included.
    StoreStorage(database, SystemKeys::StorageWorking, std::nullopt, "working directory: Permission denied");
    // The usable memory equals the total because no limit is set, and the missing limit adds no
    // unknown line.
    EXPECT_EQ(database.Output(),
              "memory.physical.available.mib\t9000\n"
              "memory.physical.total.mib\t16000\n"
              "memory.swap.free.mib\t4294967295\n"
              "memory.swap.total.mib\t0\n"
              "memory.usable.mib\t16000\n"
              "storage.home.path\t/home/user\n"
              "storage.home.total.mib\t500000\n"
              "unknown.storage.home.free.mib\tnot reported by the system\n"
              "unknown.storage.home.kind\tnot reported by the system\n"
              "unknown.storage.working.free.mib\tworking directory: Permission denied\n"
              "unknown.storage.working.kind\tworking directory: Permission denied\n"
              "unknown.storage.working.path\tworking directory: Permission denied\n"
              "unknown.storage.working.total.mib\tworking directory: Permission denied\n");
}

TEST(ResultStore, DisplayAdaptersAndMonitorsByIndex)
{
    // A default DisplayInfo counts as a system that was asked and had nothing to list, so both
    // zeros are real answers.
    Detection::ResultDatabase none;
    StoreDisplays(none, DisplayInfo{});
    EXPECT_EQ(none.Output(), "gpu.count\t0\nmonitor.count\t0\n");

    DisplayInfo info;
    DisplayAdapter first;
    first.name = "Radeon RX 5700 XT";
    first.vendor = "AMD";
    first.vendorId = "0x1002";
    first.deviceId = "0x731f";
    first.driver = "amdgpu";
    first.bus = "0000:03:00.0";
    first.memoryMiB = 8176;
    // Only the driver is known, so the six other common fields are reported as unknown. Shared
    // memory, the WDDM version and the software mark are left out without a reason.
    DisplayAdapter second;
    second.driver = "simpledrm";
    info.adapters = {first, second};
    Monitor monitor;
    monitor.connector = "HDMI-A-1";
    // This is a position in info.adapters and is stored as monitor0.gpu, so it must match the
    // number in the gpu keys.
    monitor.adapter = 0;
    monitor.width = 2560;
    monitor.height = 1440;
    Monitor unknownMode;
    unknownMode.connector = "eDP-1";
    unknownMode.adapter = 1;
    // The width that was measured is dropped too, and both halves of the mode are reported as
    // unknown.
    unknownMode.width = 1920;  // a width without a height is no mode
    info.monitors = {monitor, unknownMode};

    Detection::ResultDatabase database;
    StoreDisplays(database, info);
    EXPECT_EQ(database.Output(),
              "gpu.count\t2\n"
              "gpu0.bus\t0000:03:00.0\n"
              "gpu0.device.id\t0x731f\n"
              "gpu0.driver\tamdgpu\n"
              "gpu0.memory.mib\t8176\n"
              "gpu0.name\tRadeon RX 5700 XT\n"
              "gpu0.vendor\tAMD\n"
              "gpu0.vendor.id\t0x1002\n"
              "gpu1.driver\tsimpledrm\n"
              "monitor.count\t2\n"
              "monitor0.connector\tHDMI-A-1\n"
              "monitor0.gpu\t0\n"
              "monitor0.height\t1440\n"
              "monitor0.width\t2560\n"
              "monitor1.connector\teDP-1\n"
              "monitor1.gpu\t1\n"
              "unknown.gpu1.bus\tnot reported by the system\n"
              "unknown.gpu1.device.id\tnot reported by the system\n"
              "unknown.gpu1.memory.mib\tnot reported by the system\n"
              "unknown.gpu1.name\tnot reported by the system\n"
              "unknown.gpu1.vendor\tnot reported by the system\n"
              "unknown.gpu1.vendor.id\tnot reported by the system\n"
              "unknown.monitor1.height\tnot reported by the system\n"
              "unknown.monitor1.width\tnot reported by the system\n");

    Detection::ResultDatabase unasked;
    DisplayInfo notListed;
    // This flag tells "could not be asked" from "asked and found none". The general reason then
    // stands in place of both counts.
    notListed.listed = false;
    notListed.missing.all = "not supported on this system";
    StoreDisplays(unasked, notListed);
    EXPECT_EQ(unasked.Output(), "unknown.gpu.count\tnot supported on this system\n"
                                "unknown.monitor.count\tnot supported on this system\n")
        << "a system that cannot be asked has no count of 0";
}

// The software adapter is stored as gpu1 although gpu.count is 1, so code that loops from 0 to the
// count meets only the card. Only gpu1.software marks the difference; the card gets no such key.
TEST(ResultStore, SoftwareAdaptersFollowTheCountedOnes)
{
    // As DXGI lists a Windows machine: a card, then the basic render driver.
    DisplayInfo info;
    DisplayAdapter card;
    card.name = "NVIDIA GeForce RTX 3060";
    card.memoryMiB = 12086;
    card.sharedMemoryMiB = 16340;
    card.wddmVersion = "3.1";
    DisplayAdapter basic;
    basic.name = "Microsoft Basic Render Driver";
    basic.sharedMemoryMiB = 16340;
    basic.software = true;
    info.adapters = {card, basic};
    Detection::ResultDatabase database;
    StoreDisplays(database, info);
    std::string values;  // the reasons for the fields left empty are another test's
    std::istringstream lines(database.Output());
    // std::getline strips the line end, so it is put back to match the expected text.
    for (std::string line; std::getline(lines, line);)
        if (!SystemKeys::IsUnknownReasonKey(line))
            values += line + "\n";
    EXPECT_EQ(values,
              "gpu.count\t1\n"
              "gpu0.memory.mib\t12086\n"
              "gpu0.memory.shared.mib\t16340\n"
              "gpu0.name\tNVIDIA GeForce RTX 3060\n"
              "gpu0.wddm.version\t3.1\n"
              "gpu1.memory.shared.mib\t16340\n"
              "gpu1.name\tMicrosoft Basic Render Driver\n"
              "gpu1.software\ttrue\n"
              "monitor.count\t0\n");
}

// RunCpuTest reads os.architecture from the database it is given, so the operating system test has
// to run first on the same one.
TEST(ResultStore, ProcessorTestTakesTheArchitectureFromTheOperatingSystemTest)
{
    // Whether the flags can be read depends on the machine, so the last expectation is settled by
    // a measurement of its own.
    const bool flagsKnown = MeasureCpu().features.has_value();

    Detection::ResultDatabase alone;
    RunCpuTest(&alone);
    EXPECT_EQ(alone.GetCount(SystemKeys::CpuArchitecture), 0u);
    EXPECT_EQ(alone.GetCount(SystemKeys::CpuFeatures), 0u);

    Detection::ResultDatabase afterOs;
    // This stands for the result of the operating system test. The machine name x86_64 must come
    // out as the family x86, which chooses the feature table.
    afterOs.SetString(SystemKeys::OsArchitecture, "x86_64");
    RunCpuTest(&afterOs);
    EXPECT_EQ(afterOs.GetString(SystemKeys::CpuArchitecture, 0), "x86");
    // Only the presence of the entry is checked, not its value: the family comes from the text set
    // above, so a processor without sse2 still stores one entry, as false.
    EXPECT_EQ(afterOs.GetCount(SystemKeys::CpuFeatureFormat, "sse2"), flagsKnown ? 1u : 0u);
}
