// The Linux readers replayed on recorded machines: a directory tree that stands in for the root
// file system, holding only the files each case needs.
#include "FixtureTree.h"
#include "linux/LinuxReaders.h"

#include <gtest/gtest.h>

using namespace SystemTests;
using namespace SystemTests::Linux;

TEST(LinuxReaders, OperatingSystemFromOsReleaseAndKernelFiles)
{
    FixtureTree tree;
    tree.File("etc/os-release", "NAME=\"Fedora Linux\"\nVERSION_ID=40\nID=fedora\n")
        .File("proc/sys/kernel/ostype", "Linux\n")
        .File("proc/sys/kernel/osrelease", "6.8.5-301.fc40.x86_64\n")
        .File("proc/sys/kernel/arch", "x86_64\n");
    const OsInfo info = ReadOs(tree.Root());
    EXPECT_EQ(info.family, "linux");
    EXPECT_EQ(info.name, "Fedora Linux") << "NAME stands in for a missing PRETTY_NAME";
    EXPECT_EQ(info.distributionId, "fedora");
    EXPECT_EQ(info.distributionVersion, "40");
    EXPECT_EQ(info.kernelName, "Linux");
    EXPECT_EQ(info.kernelRelease, "6.8.5-301.fc40.x86_64");
    EXPECT_EQ(info.architecture, "x86_64");
    EXPECT_EQ(info.versionMajor, 6u);
    EXPECT_EQ(info.versionMinor, 8u);
}

TEST(LinuxReaders, OperatingSystemFallsBackToUsrLibAndThenToTheKernelName)
{
    FixtureTree tree;
    tree.File("usr/lib/os-release", "PRETTY_NAME=\"Arch Linux\"\n");
    EXPECT_EQ(ReadOs(tree.Root()).name, "Arch Linux");

    FixtureTree bare;
    const OsInfo info = ReadOs(bare.Root());
    EXPECT_EQ(info.family, "linux");
    EXPECT_EQ(info.name, "Linux");
    EXPECT_FALSE(info.kernelRelease || info.architecture || info.versionMajor || info.distributionId);
}

TEST(LinuxReaders, ProcessorTopologyAndClockFromSysfs)
{
    // Two cores with two threads each; cpuinfo alone would not tell the cores apart.
    FixtureTree tree;
    std::string cpuinfo;
    for (int cpu = 0; cpu < 4; ++cpu)
        cpuinfo += "processor\t: " + std::to_string(cpu) +
                   "\nvendor_id\t: AuthenticAMD\nmodel name\t: AMD Ryzen 5 5600X\ncpu MHz\t\t: 2200.000\n"
                   "flags\t\t: sse sse2 pni avx avx2\n\n";
    tree.File("proc/cpuinfo", cpuinfo).File("sys/devices/system/cpu/online", "0-3\n");
    const char* coreIds[] = {"0", "1", "0", "1"};
    for (int cpu = 0; cpu < 4; ++cpu)
    {
        const std::string base = "sys/devices/system/cpu/cpu" + std::to_string(cpu);
        tree.File(base + "/topology/core_id", coreIds[cpu])
            .File(base + "/topology/physical_package_id", "0\n")
            .File(base + "/cpufreq/cpuinfo_max_freq", cpu == 2 ? "4650000\n" : "3700000\n");
    }
    const CpuInfo info = ReadCpu(tree.Root());
    EXPECT_EQ(info.name, "AMD Ryzen 5 5600X");
    EXPECT_EQ(info.vendor, "AuthenticAMD");
    EXPECT_EQ(info.logicalCores, 4u);
    EXPECT_EQ(info.physicalCores, 2u);
    EXPECT_EQ(info.packages, 1u);
    EXPECT_EQ(info.frequencyMHz, 4650u) << "the fastest core's rated clock, not cpuinfo's current one";
    ASSERT_TRUE(info.features.has_value());
    EXPECT_EQ(*info.features, (std::set<std::string>{"sse", "sse2", "sse3", "avx", "avx2"}));
}

TEST(LinuxReaders, ProcessorWithoutSysfsFallsBackToCpuinfo)
{
    FixtureTree tree;
    tree.File("proc/cpuinfo",
              "processor\t: 0\nCPU implementer\t: 0x41\nCPU part\t: 0xd03\ncpu MHz\t\t: 1199.6\nFeatures\t: fp asimd\n\n"
              "processor\t: 1\nCPU implementer\t: 0x41\nCPU part\t: 0xd03\n\n");
    const CpuInfo info = ReadCpu(tree.Root());
    EXPECT_EQ(info.name, "ARM Cortex-A53");
    EXPECT_EQ(info.vendor, "ARM");
    EXPECT_EQ(info.logicalCores, 2u);
    EXPECT_FALSE(info.physicalCores.has_value()) << "nothing tells the cores apart";
    EXPECT_EQ(info.frequencyMHz, 1200u);
    EXPECT_EQ(*info.features, (std::set<std::string>{"vfp", "neon"}));
}

TEST(LinuxReaders, ProcessorCoresFromCpuinfoPairsAndCoreCounts)
{
    FixtureTree pairs;
    pairs.File("proc/cpuinfo",
               "processor\t: 0\nphysical id\t: 0\ncore id\t\t: 0\n\nprocessor\t: 1\nphysical id\t: 0\ncore id\t\t: 1\n\n"
               "processor\t: 2\nphysical id\t: 1\ncore id\t\t: 0\n\nprocessor\t: 3\nphysical id\t: 1\ncore id\t\t: 0\n");
    const CpuInfo fromPairs = ReadCpu(pairs.Root());
    EXPECT_EQ(fromPairs.logicalCores, 4u);
    EXPECT_EQ(fromPairs.physicalCores, 3u);
    EXPECT_EQ(fromPairs.packages, 2u);

    FixtureTree counts;
    counts.File("proc/cpuinfo", "processor\t: 0\ncpu cores\t: 6\n\nprocessor\t: 1\ncpu cores\t: 6\n");
    const CpuInfo fromCounts = ReadCpu(counts.Root());
    EXPECT_EQ(fromCounts.physicalCores, 6u);
    EXPECT_EQ(fromCounts.packages, 1u);
}

TEST(LinuxReaders, MissingFilesLeaveEveryValueOut)
{
    FixtureTree bare;
    const CpuInfo cpu = ReadCpu(bare.Root());
    EXPECT_FALSE(cpu.name || cpu.vendor || cpu.logicalCores || cpu.physicalCores || cpu.frequencyMHz || cpu.features);
    const MemoryInfo memory = ReadMemory(bare.Root());
    EXPECT_FALSE(memory.totalMiB || memory.availableMiB || memory.swapTotalMiB || memory.swapFreeMiB);
    const DisplayInfo displays = ReadDisplays(bare.Root());
    EXPECT_TRUE(displays.adapters.empty());
    EXPECT_TRUE(displays.monitors.empty());
}

TEST(LinuxReaders, MemoryFromMeminfo)
{
    FixtureTree tree;
    tree.File("proc/meminfo", "MemTotal: 8192000 kB\nMemAvailable: 4096000 kB\nSwapTotal: 1024 kB\nSwapFree: 512 kB\n");
    const MemoryInfo info = ReadMemory(tree.Root());
    EXPECT_EQ(info.totalMiB, 8000u);
    EXPECT_EQ(info.availableMiB, 4000u);
    EXPECT_EQ(info.swapTotalMiB, 1u);
    EXPECT_EQ(info.swapFreeMiB, 0u);
}

TEST(LinuxReaders, DisplayAdaptersAndConnectedMonitorsFromDrm)
{
    FixtureTree tree;
    const std::string amd = "sys/devices/pci0000:00/0000:03:00.0";
    tree.File("usr/share/misc/pci.ids",
              "1002  Advanced Micro Devices, Inc. [AMD/ATI]\n\t731f  Navi 10 [Radeon RX 5700 XT]\n")
        // card0: a discrete AMD board with a driver link and its memory size
        .File(amd + "/vendor", "0x1002\n")
        .File(amd + "/device", "0x731f\n")
        .File(amd + "/uevent", "DRIVER=amdgpu\nPCI_ID=1002:731F\nPCI_SLOT_NAME=0000:03:00.0\n")
        .File(amd + "/mem_info_vram_total", "8573157376\n")
        .File(amd + "/mem_info_gtt_total", "16777216000\n")
        .File("sys/bus/pci/drivers/amdgpu/.keep", "")
        .Link(amd + "/driver", "../../../bus/pci/drivers/amdgpu")
        .Link("sys/class/drm/card0", "../../devices/pci0000:00/0000:03:00.0/drm/card0")
        .File(amd + "/drm/card0/.keep", "")
        .Link(amd + "/drm/card0/device", "../../../0000:03:00.0")
        // card10: known only from its uevent; sorts after card2 although "card10" < "card2"
        .File("sys/class/drm/card10/device/uevent", "DRIVER=i915\nPCI_ID=8086:46A6\nPCI_SLOT_NAME=0000:00:02.0\n")
        // card2: a firmware frame buffer without any bus ids
        .File("sys/class/drm/card2/device/uevent", "DRIVER=simpledrm\n")
        // connectors: only connected ones count; their first mode is the preferred one
        .File("sys/class/drm/card0-HDMI-A-1/status", "connected\n")
        .File("sys/class/drm/card0-HDMI-A-1/modes", "2560x1440\n1920x1080\n")
        .File("sys/class/drm/card0-DP-1/status", "disconnected\n")
        .File("sys/class/drm/card10-eDP-1/status", "connected\n")
        .File("sys/class/drm/card10-eDP-1/modes", "")
        .File("sys/class/drm/renderD128/dev", "226:128\n")
        .File("sys/class/drm/version", "drm 1.1.0\n");

    const DisplayInfo info = ReadDisplays(tree.Root());
    ASSERT_EQ(info.adapters.size(), 3u);

    const DisplayAdapter& amdgpu = info.adapters[0];
    EXPECT_EQ(amdgpu.name, "Navi 10 [Radeon RX 5700 XT]");
    EXPECT_EQ(amdgpu.vendor, "Advanced Micro Devices, Inc. [AMD/ATI]");
    EXPECT_EQ(amdgpu.vendorId, "0x1002");
    EXPECT_EQ(amdgpu.deviceId, "0x731f");
    EXPECT_EQ(amdgpu.driver, "amdgpu");
    EXPECT_EQ(amdgpu.bus, "0000:03:00.0");
    EXPECT_EQ(amdgpu.memoryMiB, 8176u);
    EXPECT_EQ(amdgpu.sharedMemoryMiB, 16000u) << "the system memory it may map (GTT)";

    const DisplayAdapter& simple = info.adapters[1];
    EXPECT_EQ(simple.driver, "simpledrm");
    EXPECT_EQ(simple.name, "simpledrm") << "the driver names an adapter nothing else names";
    EXPECT_FALSE(simple.vendorId || simple.memoryMiB || simple.sharedMemoryMiB || simple.vendor);

    const DisplayAdapter& intel = info.adapters[2];
    EXPECT_EQ(intel.vendorId, "0x8086");
    EXPECT_EQ(intel.deviceId, "0x46a6");
    EXPECT_EQ(intel.vendor, "Intel") << "pci.ids does not list it; the built-in table does";
    EXPECT_EQ(intel.name, "Intel device 0x46a6");
    EXPECT_EQ(intel.driver, "i915");
    EXPECT_FALSE(intel.memoryMiB.has_value());

    ASSERT_EQ(info.monitors.size(), 2u);
    EXPECT_EQ(info.monitors[0].connector, "HDMI-A-1");
    EXPECT_EQ(info.monitors[0].adapter, 0u);
    EXPECT_EQ(info.monitors[0].width, 2560u);
    EXPECT_EQ(info.monitors[0].height, 1440u);
    EXPECT_EQ(info.monitors[1].connector, "eDP-1");
    EXPECT_EQ(info.monitors[1].adapter, 2u);
    EXPECT_FALSE(info.monitors[1].width.has_value());
}

TEST(LinuxReaders, NvidiaModelNameFromTheProprietaryDriver)
{
    FixtureTree tree;
    tree.File("sys/class/drm/card0/device/vendor", "0x10de\n")
        .File("sys/class/drm/card0/device/device", "0x2684\n")
        .File("sys/class/drm/card0/device/uevent", "DRIVER=nvidia\nPCI_SLOT_NAME=0000:01:00.0\n")
        .File("proc/driver/nvidia/gpus/0000:01:00.0/information",
              "Model: \t\t NVIDIA GeForce RTX 4090\nIRQ:   \t\t 190\n");
    const DisplayInfo info = ReadDisplays(tree.Root());
    ASSERT_EQ(info.adapters.size(), 1u);
    EXPECT_EQ(info.adapters[0].name, "NVIDIA GeForce RTX 4090");
    EXPECT_EQ(info.adapters[0].vendor, "NVIDIA");
    EXPECT_EQ(info.adapters[0].driver, "nvidia");
}
