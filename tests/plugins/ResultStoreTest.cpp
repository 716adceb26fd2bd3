// What the system tests store: the keys, their text forms, and that unknown values are left out.
#include "ResultStore.h"
#include "SystemResultKeys.h"
#include "SystemTestRuns.h"

#include "detectionapi/resultdatabase/internal/ResultDatabase.h"

#include <gtest/gtest.h>

using namespace SystemTests;

TEST(ResultStore, OperatingSystemKeysAndOnlyTheKnownOnes)
{
    Detection::ResultDatabase database;
    OsInfo info;
    info.family = "linux";
    info.name = "Debian GNU/Linux 12 (bookworm)";
    info.kernelRelease = "6.1.0-18-amd64";
    info.versionMajor = 6;
    info.versionMinor = 1;
    info.architecture = "x86_64";
    StoreOs(database, info);
    EXPECT_EQ(database.Output(),
              "os.architecture\tx86_64\n"
              "os.family\tlinux\n"
              "os.kernel.release\t6.1.0-18-amd64\n"
              "os.name\tDebian GNU/Linux 12 (bookworm)\n"
              "os.version.major\t6\n"
              "os.version.minor\t1\n");
}

TEST(ResultStore, ProcessorFeaturesFollowTheFamilyTable)
{
    CpuInfo info;
    info.name = "Some CPU";
    info.logicalCores = 8;
    info.physicalCores = 4;
    info.frequencyMHz = 3600;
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
    info.features.reset();
    StoreCpu(noFlags, info, "x86");
    EXPECT_EQ(noFlags.GetCount(SystemKeys::CpuFeatures), 0u);
    EXPECT_EQ(noFlags.GetCount(SystemKeys::CpuFeatureFormat, "sse2"), 0u) << "unknown is not false";
}

TEST(ResultStore, MemoryAndStorageSizes)
{
    Detection::ResultDatabase database;
    MemoryInfo memory;
    memory.totalMiB = 16000;
    memory.availableMiB = 9000;
    memory.swapTotalMiB = 0;
    memory.swapFreeMiB = 6000000000ull;  // beyond 32 bits: kept at the largest value, not wrapped
    StoreMemory(database, memory);
    StorageInfo storage;
    storage.path = "/home/user";
    storage.totalMiB = 500000;
    StoreStorage(database, SystemKeys::StorageHome, storage);
    EXPECT_EQ(database.Output(),
              "memory.physical.available.mib\t9000\n"
              "memory.physical.total.mib\t16000\n"
              "memory.swap.free.mib\t4294967295\n"
              "memory.swap.total.mib\t0\n"
              "storage.home.path\t/home/user\n"
              "storage.home.total.mib\t500000\n");
}

TEST(ResultStore, DisplayAdaptersAndMonitorsByIndex)
{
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
    DisplayAdapter second;
    second.driver = "simpledrm";
    info.adapters = {first, second};
    Monitor monitor;
    monitor.connector = "HDMI-A-1";
    monitor.adapter = 0;
    monitor.width = 2560;
    monitor.height = 1440;
    Monitor unknownMode;
    unknownMode.connector = "eDP-1";
    unknownMode.adapter = 1;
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
              "monitor1.gpu\t1\n");
}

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
    EXPECT_EQ(database.Output(),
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

TEST(ResultStore, ProcessorTestTakesTheArchitectureFromTheOperatingSystemTest)
{
    const bool flagsKnown = MeasureCpu().features.has_value();

    Detection::ResultDatabase alone;
    RunCpuTest(&alone);
    EXPECT_EQ(alone.GetCount(SystemKeys::CpuArchitecture), 0u);
    EXPECT_EQ(alone.GetCount(SystemKeys::CpuFeatures), 0u);

    Detection::ResultDatabase afterOs;
    afterOs.SetString(SystemKeys::OsArchitecture, "x86_64");
    RunCpuTest(&afterOs);
    EXPECT_EQ(afterOs.GetString(SystemKeys::CpuArchitecture, 0), "x86");
    EXPECT_EQ(afterOs.GetCount(SystemKeys::CpuFeatureFormat, "sse2"), flagsKnown ? 1u : 0u);
}
