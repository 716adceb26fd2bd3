// The Linux readers replayed on recorded machines: a directory tree that stands in for the root
// file system, holding only the files each case needs.
#include "FixtureTree.h"
#include "SystemResultKeys.h"
#include "linux/Cgroups.h"
#include "linux/LinuxReaders.h"
#include "linux/TextFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

using namespace SystemTests;
using namespace SystemTests::Linux;
using namespace PluginCommon::Linux;

// Checks the Linux readers against small directory trees. A test writes the needed files into a
// FixtureTree, hands its Root() to ReadOs, ReadCpu, ReadMemory or ReadDisplays in place of the
// real root, and compares the fields of the returned struct. A value that cannot be found stays
// empty, and its reason is looked up in the struct's missing member under a SystemKeys name.
// Table-driven tests build a fresh tree for each row, so no file carries over from one row to the
// next. The exception to this isolation is the control group view passed through LeaveCgroupView
// and TakeCgroupView, which lives outside the trees.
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
    // The version numbers come from the kernel release, not from the distribution:
    // "6.8.5-301.fc40.x86_64" gives 6 and 8, while VERSION_ID=40 ends up in distributionVersion.
    EXPECT_EQ(info.versionMajor, 6u);
    EXPECT_EQ(info.versionMinor, 8u);
}

TEST(LinuxReaders, OperatingSystemFallsBackToUsrLibAndThenToTheKernelName)
{
    FixtureTree tree;
    tree.File("usr/lib/os-release", "PRETTY_NAME=\"Arch Linux\"\n");
    EXPECT_EQ(ReadOs(tree.Root()).name, "Arch Linux");

    // With no files at all, the family and the name still have fixed values, so callers can rely
    // on those two. Everything that needs a file stays empty.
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
    // Processors with the same list share a core. The four entries hold two distinct lists, "0,2"
    // and "1,3", which is where the two physical cores expected below come from.
    const char* siblings[] = {"0,2", "1,3", "0,2", "1,3"};
    for (int cpu = 0; cpu < 4; ++cpu)
    {
        const std::string base = "sys/devices/system/cpu/cpu" + std::to_string(cpu);
        // The sysfs clock is in kHz, so 4650000 becomes 4650 MHz. Only processor 2 has the higher
        // figure, so a reader that looked at processor 0 alone would report 3700.
        tree.File(base + "/topology/core_cpus_list", siblings[cpu])
            .File(base + "/topology/package_cpus_list", "0-3\n")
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
    // The kernel writes "pni" for SSE3, and the reader translates it: "pni" goes in and "sse3"
    // comes out, while the other flags keep their names.
    EXPECT_EQ(*info.features, (std::set<std::string>{"sse", "sse2", "sse3", "avx", "avx2"}));
}

// An online list naming more processors than the kernel can number is not believed: the
// processors cpuinfo lists count instead.
TEST(LinuxReaders, OnlineListPastTheKernelLimitIsNotBelieved)
{
    // Four processors in cpuinfo is the fallback count. The online lists below name other amounts,
    // so the result shows which source was used.
    std::string cpuinfo;
    for (int cpu = 0; cpu < 4; ++cpu)
        cpuinfo += "processor\t: " + std::to_string(cpu) + "\nmodel name\t: Test CPU\n\n";
    struct Row
    {
        const char* kernelMax;  // nullptr: no kernel_max file
        const char* online;
        unsigned int logical;
    };
    // kernel_max is the highest processor number, not a count. With 3, the list "0-7" goes past it
    // and the 4 from cpuinfo is used; with 15 the same list fits and gives 8, although cpuinfo
    // still lists 4. Without the file a built-in bound has to stop "0-1048576".
    const Row rows[] = {
        {nullptr, "0-1048576\n", 4u},
        {"3\n", "0-7\n", 4u},
        {"15\n", "0-7\n", 8u},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.online);
        FixtureTree tree;
        tree.File("proc/cpuinfo", cpuinfo).File("sys/devices/system/cpu/online", row.online);
        if (row.kernelMax != nullptr)
            tree.File("sys/devices/system/cpu/kernel_max", row.kernelMax);
        EXPECT_EQ(ReadCpu(tree.Root()).logicalCores, row.logical);
    }
}

// Cores and packages come from the sibling lists in whichever form the kernel writes them; the
// id files, which read -1 or repeat across packages on some machines, are not used.
TEST(LinuxReaders, TopologyFromEachFormOfTheSiblingLists)
{
    struct Form
    {
        const char* name;
        const char* threads;
        const char* package;
        // True when the files hold a hexadecimal bit mask, false when they hold a list of numbers
        // and ranges.
        bool mask;
    };
    // Each row writes only its own pair of file names, so the reader has to find the topology
    // through that form with no other to fall back on.
    const Form forms[] = {{"current", "core_cpus_list", "package_cpus_list", false},
                          {"older", "thread_siblings_list", "core_siblings_list", false},
                          {"oldest", "thread_siblings", "core_siblings", true}};
    // Two packages of two cores with two threads, threads numbered across packages: core k holds
    // processors k and k + 4; processor 7 is offline and still named in its siblings' lists.
    for (const Form& form : forms)
    {
        FixtureTree tree;
        tree.File("sys/devices/system/cpu/online", "0-6\n");
        // Processor 7 gets no topology folder because it is offline. Its core must still be found
        // through processor 3, whose list reads "3,7".
        for (unsigned int cpu = 0; cpu < 7; ++cpu)
        {
            // Processors k and k + 4 fall on the same core: processor 5 gives core 1, whose list
            // is "1,5" and whose mask is 00000022, bits 1 and 5.
            const unsigned int core = cpu % 4;
            const std::string topology = "sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/topology/";
            // Cores 0 and 1 form the first package, with processors 0, 1, 4 and 5. As a mask that
            // is 00000033; the second package, with 2, 3, 6 and 7, is 000000cc.
            const bool first = core < 2;
            // The id files get the same useless values for every processor, core 0 and package -1.
            // A reader that counted by them would find one core instead of four, so the
            // expectations below fail if they are ever used.
            tree.File(topology + form.threads,
                      form.mask ? (core == 0 ? "00000011" : core == 1 ? "00000022" : core == 2 ? "00000044" : "00000088")
                                : std::to_string(core) + "," + std::to_string(core + 4))
                .File(topology + form.package, form.mask ? (first ? "00000033" : "000000cc") : (first ? "0-1,4-5" : "2-3,6-7"))
                .File(topology + "core_id", "0")
                .File(topology + "physical_package_id", "-1");
        }
        const CpuInfo info = ReadCpu(tree.Root());
        EXPECT_EQ(info.logicalCores, 7u) << form.name;
        // Seven online processors give four distinct thread lists: three cores with both threads
        // online and core 3 with one. Halving the logical count would not give this result.
        EXPECT_EQ(info.physicalCores, 4u) << form.name;
        EXPECT_EQ(info.packages, 2u) << form.name;
    }
}

// smt/active = 0: no core has two online threads, so every online processor is a core and the
// per-processor sibling lists are not read (the fixture has none for that case); any other
// answer, or none, leaves the cores to the lists.
TEST(LinuxReaders, InactiveSmtMakesEachOnlineProcessorACore)
{
    struct Row
    {
        const char* active;  // nullptr: no smt folder (old kernels, recorded machines)
        bool lists;          // the core sibling lists are there, two threads per core
        unsigned int cores;  // 0: unknown
    };
    // The fourth row has SMT active but no core lists, so the core count must stay unknown rather
    // than be guessed. The last row has an empty file, which counts as no answer and leaves the
    // decision to the lists.
    const Row rows[] = {{"0\n", false, 4}, {"1\n", true, 2}, {nullptr, true, 2}, {"1\n", false, 0}, {"", true, 2}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.active ? row.active : "(none)") + (row.lists ? " lists" : ""));
        FixtureTree tree;
        tree.File("sys/devices/system/cpu/online", "0-3\n");
        if (row.active != nullptr)
            tree.File("sys/devices/system/cpu/smt/active", row.active);
        for (unsigned int cpu = 0; cpu < 4; ++cpu)
        {
            const std::string topology = "sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/topology/";
            // The package list is written for every row, even the one whose cores stay unknown.
            // That lets the package expectation below tell a value held back from a file that is
            // absent.
            tree.File(topology + "package_cpus_list", "0-3\n");
            if (row.lists)
                tree.File(topology + "core_cpus_list", cpu % 2 == 0 ? "0,2\n" : "1,3\n");
        }
        const CpuInfo info = ReadCpu(tree.Root());
        // The table writes an unknown count as 0, so value_or turns an empty result into the same
        // form before comparing.
        EXPECT_EQ(info.physicalCores.value_or(0), row.cores);
        // Packages are reported only together with cores. In the fourth row the package lists are
        // readable, yet the package count is expected to be empty because the cores could not be
        // counted.
        EXPECT_EQ(info.packages.value_or(0), row.cores == 0 ? 0u : 1u);
    }
}

TEST(LinuxReaders, ProcessorWithoutSysfsFallsBackToCpuinfo)
{
    FixtureTree tree;
    // ARM's cpuinfo carries numeric codes instead of names. The reader has to turn implementer
    // 0x41 and part 0xd03 into text, and it takes the clock and the features from the first block,
    // since the second has neither.
    tree.File("proc/cpuinfo",
              "processor\t: 0\nCPU implementer\t: 0x41\nCPU part\t: 0xd03\ncpu MHz\t\t: 1199.6\nFeatures\t: fp asimd\n\n"
              "processor\t: 1\nCPU implementer\t: 0x41\nCPU part\t: 0xd03\n\n");
    const CpuInfo info = ReadCpu(tree.Root());
    EXPECT_EQ(info.name, "ARM Cortex-A53");
    EXPECT_EQ(info.vendor, "ARM");
    EXPECT_EQ(info.logicalCores, 2u);
    EXPECT_FALSE(info.physicalCores.has_value()) << "nothing tells the cores apart";
    // The clock is rounded to the nearest MHz: 1199.6 becomes 1200, where cutting off the fraction
    // would give 1199.
    EXPECT_EQ(info.frequencyMHz, 1200u);
    // The ARM flag names are mapped to common ones: "fp" is reported as "vfp" and "asimd" as
    // "neon".
    EXPECT_EQ(*info.features, (std::set<std::string>{"vfp", "neon"}));
}

TEST(LinuxReaders, ProcessorCoresFromCpuinfoPairsAndCoreCounts)
{
    FixtureTree pairs;
    // A core is identified by its physical id and core id together. The pairs are (0,0), (0,1),
    // (1,0) and (1,0), so three are distinct; core id 0 in both packages must not be merged, and
    // the repeated pair is two threads of one core.
    pairs.File("proc/cpuinfo",
               "processor\t: 0\nphysical id\t: 0\ncore id\t\t: 0\n\nprocessor\t: 1\nphysical id\t: 0\ncore id\t\t: 1\n\n"
               "processor\t: 2\nphysical id\t: 1\ncore id\t\t: 0\n\nprocessor\t: 3\nphysical id\t: 1\ncore id\t\t: 0\n");
    const CpuInfo fromPairs = ReadCpu(pairs.Root());
    EXPECT_EQ(fromPairs.logicalCores, 4u);
    EXPECT_EQ(fromPairs.physicalCores, 3u);
    EXPECT_EQ(fromPairs.packages, 2u);

    FixtureTree counts;
    // Without ids, "cpu cores" is taken as the count itself. It is neither summed over the blocks,
    // which would give 12, nor limited by the two processors listed, and a single package is
    // assumed.
    counts.File("proc/cpuinfo", "processor\t: 0\ncpu cores\t: 6\n\nprocessor\t: 1\ncpu cores\t: 6\n");
    const CpuInfo fromCounts = ReadCpu(counts.Root());
    EXPECT_EQ(fromCounts.physicalCores, 6u);
    EXPECT_EQ(fromCounts.packages, 1u);
}

TEST(LinuxReaders, MissingFilesLeaveEveryValueOut)
{
    FixtureTree bare;
    const CpuInfo cpu = ReadCpu(bare.Root());
    // In a condition an optional tells whether it holds a value, so a stored 0 would fail here as
    // well. Unknown must stay distinct from zero.
    EXPECT_FALSE(cpu.name || cpu.vendor || cpu.logicalCores || cpu.physicalCores || cpu.frequencyMHz || cpu.features);
    const MemoryInfo memory = ReadMemory(bare.Root());
    EXPECT_FALSE(memory.totalMiB || memory.availableMiB || memory.swapTotalMiB || memory.swapFreeMiB);
    // The reason names the full path below the given root followed by the system's error text, so
    // it points to the exact file that was tried.
    EXPECT_EQ(memory.missing.For(SystemKeys::SwapFreeMiB), bare.Root() + "/proc/meminfo: No such file or directory");
    EXPECT_EQ(cpu.missing.For(SystemKeys::CpuName), bare.Root() + "/proc/cpuinfo: No such file or directory");
    const OsInfo os = ReadOs(bare.Root());
    EXPECT_EQ(os.missing.For(SystemKeys::OsKernelRelease),
              bare.Root() + "/proc/sys/kernel/osrelease: No such file or directory");
    // The version is parsed from the kernel release, so when that file is missing both values
    // carry the same reason.
    EXPECT_EQ(os.missing.For(SystemKeys::OsVersionMajor), os.missing.For(SystemKeys::OsKernelRelease));
    // Both places for os-release are tried, and the reason lists both failures in the order of the
    // attempts, joined by a semicolon.
    EXPECT_EQ(os.missing.For(SystemKeys::OsDistributionId),
              bare.Root() + "/etc/os-release: No such file or directory; " + bare.Root() +
                  "/usr/lib/os-release: No such file or directory");

    // Files that are there but do not hold the value say so.
    FixtureTree partial;
    // Both files can be read, so the reasons must now describe their content: meminfo lacks all
    // lines but MemTotal, and "rolling" has no major.minor to parse.
    partial.File("proc/meminfo", "MemTotal: 8192000 kB\n").File("proc/sys/kernel/osrelease", "rolling\n");
    EXPECT_EQ(ReadMemory(partial.Root()).missing.For(SystemKeys::MemoryAvailableMiB),
              partial.Root() + "/proc/meminfo: no MemAvailable line in kB");
    EXPECT_EQ(ReadOs(partial.Root()).missing.For(SystemKeys::OsVersionMinor),
              "kernel release not in major.minor form: rolling");
    // Without a DRM folder the display lists are simply empty; no placeholder adapter is made up.
    const DisplayInfo displays = ReadDisplays(bare.Root());
    EXPECT_TRUE(displays.adapters.empty());
    EXPECT_TRUE(displays.monitors.empty());
}

TEST(LinuxReaders, MemoryFromMeminfo)
{
    FixtureTree tree;
    // The values are in kB and are divided by 1024: 8192000 kB is 8000 MiB.
    tree.File("proc/meminfo", "MemTotal: 8192000 kB\nMemAvailable: 4096000 kB\nSwapTotal: 1024 kB\nSwapFree: 512 kB\n");
    const MemoryInfo info = ReadMemory(tree.Root());
    EXPECT_EQ(info.totalMiB, 8000u);
    EXPECT_EQ(info.availableMiB, 4000u);
    EXPECT_EQ(info.swapTotalMiB, 1u);
    // Division rounds down, so 512 kB becomes 0 MiB. The value is still present, unlike a missing
    // SwapFree line, which would leave it empty.
    EXPECT_EQ(info.swapFreeMiB, 0u);
}

TEST(LinuxReaders, DisplayAdaptersAndConnectedMonitorsFromDrm)
{
    FixtureTree tree;
    // The board's real device folder. card0 reaches it through relative links as in a real sysfs,
    // so the reader has to follow links that stay inside the tree.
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
    // Three adapters out of all the entries under drm: the connector folders, the render node and
    // the version file must not be counted as cards.
    ASSERT_EQ(info.adapters.size(), 3u);

    // Adapters are ordered by card number, not by text, so the indexes 0, 1 and 2 stand for card0,
    // card2 and card10. The monitors further down depend on this order.
    const DisplayAdapter& amdgpu = info.adapters[0];
    EXPECT_EQ(amdgpu.name, "Navi 10 [Radeon RX 5700 XT]");
    EXPECT_EQ(amdgpu.vendor, "Advanced Micro Devices, Inc. [AMD/ATI]");
    EXPECT_EQ(amdgpu.vendorId, "0x1002");
    EXPECT_EQ(amdgpu.deviceId, "0x731f");
    EXPECT_EQ(amdgpu.driver, "amdgpu");
    EXPECT_EQ(amdgpu.bus, "0000:03:00.0");
    // Bytes are divided by 1048576: 8573157376 gives 8176 MiB, a little below the board's nominal
    // 8192.
    EXPECT_EQ(amdgpu.memoryMiB, 8176u);
    EXPECT_EQ(amdgpu.sharedMemoryMiB, 16000u) << "the system memory it may map (GTT)";

    const DisplayAdapter& simple = info.adapters[1];
    EXPECT_EQ(simple.driver, "simpledrm");
    EXPECT_EQ(simple.name, "simpledrm") << "the driver names an adapter nothing else names";
    EXPECT_FALSE(simple.vendorId || simple.memoryMiB || simple.sharedMemoryMiB || simple.vendor);

    const DisplayAdapter& intel = info.adapters[2];
    // card10 has no vendor or device file, so the ids come from PCI_ID=8086:46A6. They are split
    // at the colon, lowercased and given the 0x prefix, which makes them look the same as ids read
    // from the files.
    EXPECT_EQ(intel.vendorId, "0x8086");
    EXPECT_EQ(intel.deviceId, "0x46a6");
    EXPECT_EQ(intel.vendor, "Intel") << "pci.ids does not list it; the built-in table does";
    // No source knows this model, so a name is put together from the vendor and the device id
    // instead of being left empty.
    EXPECT_EQ(intel.name, "Intel device 0x46a6");
    EXPECT_EQ(intel.driver, "i915");
    EXPECT_FALSE(intel.memoryMiB.has_value());

    // Two of the three connectors count, since DP-1 reports "disconnected".
    ASSERT_EQ(info.monitors.size(), 2u);
    // The card prefix is removed from the folder name: "card0-HDMI-A-1" leaves "HDMI-A-1", whose
    // own dashes must survive.
    EXPECT_EQ(info.monitors[0].connector, "HDMI-A-1");
    EXPECT_EQ(info.monitors[0].adapter, 0u);
    EXPECT_EQ(info.monitors[0].width, 2560u);
    EXPECT_EQ(info.monitors[0].height, 1440u);
    EXPECT_EQ(info.monitors[1].connector, "eDP-1");
    // The adapter is an index into the adapters list, not the card number: the connector belongs
    // to card10, which sits at position 2.
    EXPECT_EQ(info.monitors[1].adapter, 2u);
    // An empty modes file leaves the size unknown but does not drop the monitor, because its
    // status is what decides that it is connected.
    EXPECT_FALSE(info.monitors[1].width.has_value());
}

TEST(LinuxReaders, NvidiaModelNameFromTheProprietaryDriver)
{
    FixtureTree tree;
    // The tree has no pci.ids, so the model cannot come from there. The PCI slot name in uevent
    // leads to the folder of the same name under the driver's proc entry, and the padding after
    // "Model:" has to be trimmed.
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

// What the process may use, from its control groups: the cpuset, the tightest CPU bandwidth limit
// and the tightest memory limit along its group's path, in the hierarchy that carries each.
TEST(LinuxReaders, WhatTheProcessMayUseFromItsControlGroups)
{
    const std::string meminfo = "MemTotal: 16777216 kB\n";  // 16384 MiB
    const std::string eightCpus = "0-7\n";
    // Expected results of one machine: the processors the process may run on, the bandwidth limit
    // in thousandths of a processor, and the memory limit. An empty quota or memory limit means
    // that no limit applies.
    struct Case
    {
        const char* name;
        std::function<void(FixtureTree&)> build;
        std::optional<unsigned int> allowed;
        std::optional<unsigned int> quota;
        std::optional<std::uint64_t> limitMiB;
    };
    const Case cases[] = {
        {"v2, limits set on a parent, cpuset only at the root",
         [](FixtureTree& tree) {
             // The group itself says "max", so its parent decides: 150000 of 100000 microseconds
             // is 1.5 processors, or 1500, and 4294967296 bytes is 4096 MiB. Reading only the
             // innermost folder would find no limit. The cpuset 2-5 at the root gives four
             // processors.
             tree.File("proc/self/cgroup", "0::/machine.slice/box\n")
                 .File("proc/self/mountinfo",
                       "30 25 0:26 / /sys/fs/cgroup rw,nosuid shared:4 - cgroup2 cgroup2 rw,nsdelegate\n")
                 .File("sys/fs/cgroup/cgroup.controllers", "cpuset cpu io memory pids\n")
                 .File("sys/fs/cgroup/cpuset.cpus.effective", "2-5\n")
                 .File("sys/fs/cgroup/machine.slice/cpu.max", "150000 100000\n")
                 .File("sys/fs/cgroup/machine.slice/memory.max", "4294967296\n")
                 .File("sys/fs/cgroup/machine.slice/box/cpu.max", "max 100000\n")
                 .File("sys/fs/cgroup/machine.slice/box/memory.max", "max\n");
         },
         4u, 1500u, 4096u},
        {"hybrid host: an empty cgroup2 beside v1 cpu and memory hierarchies",
         [](FixtureTree& tree) {
             // The cgroup2 mount lists no controllers, so the limits must come from the v1 mounts.
             // There a quota of -1 means none, and the huge root memory value is how v1 expresses
             // no limit. What remains is user.slice with 250000 / 100000, or 2500, and 2147483648
             // bytes, or 2048 MiB.
             tree.File("proc/self/cgroup", "7:cpu,cpuacct:/user.slice\n6:memory:/user.slice\n2:cpuset:/\n0::/user.slice\n")
                 .File("proc/self/mountinfo",
                       "35 25 0:30 / /sys/fs/cgroup/unified rw - cgroup2 cgroup2 rw,nsdelegate\n"
                       "38 25 0:33 / /sys/fs/cgroup/cpu,cpuacct rw - cgroup cgroup rw,cpu,cpuacct\n"
                       "39 25 0:34 / /sys/fs/cgroup/memory rw - cgroup cgroup rw,memory\n"
                       "40 25 0:35 / /sys/fs/cgroup/cpuset rw - cgroup cgroup rw,cpuset\n")
                 .File("sys/fs/cgroup/unified/cgroup.controllers", "\n")
                 .File("sys/fs/cgroup/cpu,cpuacct/cpu.cfs_quota_us", "-1\n")
                 .File("sys/fs/cgroup/cpu,cpuacct/cpu.cfs_period_us", "100000\n")
                 .File("sys/fs/cgroup/cpu,cpuacct/user.slice/cpu.cfs_quota_us", "250000\n")
                 .File("sys/fs/cgroup/cpu,cpuacct/user.slice/cpu.cfs_period_us", "100000\n")
                 .File("sys/fs/cgroup/memory/memory.limit_in_bytes", "9223372036854771712\n")
                 .File("sys/fs/cgroup/memory/user.slice/memory.limit_in_bytes", "2147483648\n")
                 .File("sys/fs/cgroup/cpuset/cpuset.cpus", "0-7\n");
         },
         8u, 2500u, 2048u},
        {"a container that sees its own part of a v1 hierarchy, told by /proc/mounts alone",
         [](FixtureTree& tree) {
             // The cpuset names processor 9, but only 0 to 7 are online, so two processors count
             // instead of three. No cpu hierarchy is mounted, which leaves the quota empty.
             tree.File("proc/self/cgroup", "5:memory:/docker/abc\n3:cpuset:/docker/abc\n")
                 .File("proc/mounts", "cgroup /sys/fs/cgroup/memory cgroup ro,memory 0 0\n"
                                      "cgroup /sys/fs/cgroup/cpuset cgroup ro,cpuset 0 0\n")
                 .File("sys/fs/cgroup/memory/docker/abc/memory.limit_in_bytes", "536870912\n")
                 .File("sys/fs/cgroup/cpuset/docker/abc/cpuset.cpus", "1,3,9\n");
         },
         2u, std::nullopt, 512u},
        {"mountinfo names the folder mounted: the group's path is below it",
         [](FixtureTree& tree) {
             // The mounted folder /docker/abc is also the group's path, so nothing remains to
             // append and the limit lies directly in the mount point. Appending the whole path
             // would look for /docker/abc a second time below it. With no cpuset, all eight online
             // processors are allowed.
             tree.File("proc/self/cgroup", "5:memory:/docker/abc\n")
                 .File("proc/self/mountinfo", "40 25 0:35 /docker/abc /sys/fs/cgroup/memory ro - cgroup cgroup ro,memory\n")
                 .File("sys/fs/cgroup/memory/memory.limit_in_bytes", "1073741824\n");
         },
         8u, std::nullopt, 1024u},
        {"the old cpuset file system, told by /proc/self/cpuset",
         [](FixtureTree& tree) {
             // In this file system the file is called "cpus", without the "cpuset." prefix used in
             // the control group hierarchies.
             tree.File("proc/self/cpuset", "/dummy\n")
                 .File("proc/mounts", "none /dev/cpuset cpuset rw 0 0\n")
                 .File("dev/cpuset/dummy/cpus", "0-2\n");
         },
         3u, std::nullopt, std::nullopt},
        {"a group whose files cannot be read: the machine's figures",
         [](FixtureTree& tree) {
             tree.File("proc/self/cgroup", "0::/gone\n")
                 .File("proc/self/mountinfo", "30 25 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n");
         },
         8u, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases)
    {
        FixtureTree tree;
        // The machine's own figures, shared by all cases: eight processors and 16384 MiB. They are
        // written before build so that a case adds only its control group files.
        tree.File("proc/meminfo", meminfo).File("sys/devices/system/cpu/online", eightCpus);
        c.build(tree);
        const CpuInfo cpu = ReadCpu(tree.Root());
        // Limits must not change what is reported about the machine: the logical count and the
        // total memory stay the same in every case, and the limits have fields of their own.
        EXPECT_EQ(cpu.logicalCores, 8u) << c.name;
        EXPECT_EQ(cpu.allowedCores, c.allowed) << c.name;
        EXPECT_EQ(cpu.quotaMillicores, c.quota) << c.name;
        const MemoryInfo memory = ReadMemory(tree.Root());
        EXPECT_EQ(memory.totalMiB, 16384u) << c.name;
        EXPECT_EQ(memory.limitMiB, c.limitMiB) << c.name;
    }

    // The affinity mask narrows what the cpuset allows.
    FixtureTree tree;
    tree.File("sys/devices/system/cpu/online", eightCpus);
    // Relies on the first case keeping its cpuset of 2-5. The mask passed below holds 0 to 3, and
    // only 2 and 3 are in both, so two processors remain. Reordering the cases would change that
    // result.
    cases[0].build(tree);
    EXPECT_EQ(ReadCpu(tree.Root(), std::vector<unsigned int>{0, 1, 2, 3}).allowedCores, 2u);
}

// A ".." in a path the files name would read limits from outside the hierarchy (and outside the
// root): the limits are unknown with the reason, never read from beside the tree.
TEST(LinuxReaders, ControlGroupPathsThatClimbOutAreRefused)
{
    struct Row
    {
        const char* what;
        const char* cgroup;
        const char* mountinfo;
        const char* named;  // the file named in the reason
    };
    const Row rows[] = {
        {"a group path", "0::/../../limits\n", "30 25 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n",
         "/proc/self/cgroup"},
        {"a mount point", "0::/\n", "30 25 0:26 / /sys/fs/cgroup/../../limits rw - cgroup2 cgroup2 rw\n",
         "/proc/self/mountinfo"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        FixtureTree tree;
        // The decoy limits lie where the ".." leads: sys/limits, outside sys/fs/cgroup.
        tree.File("proc/meminfo", "MemTotal: 16777216 kB\n")
            .File("sys/devices/system/cpu/online", "0-7\n")
            .File("proc/self/cgroup", row.cgroup)
            .File("proc/self/mountinfo", row.mountinfo)
            .File("sys/fs/cgroup/cgroup.controllers", "cpu memory\n")
            .File("sys/limits/cgroup.controllers", "cpu memory\n")
            .File("sys/limits/cpu.max", "50000 100000\n")
            .File("sys/limits/memory.max", "1073741824\n");
        const CpuInfo cpu = ReadCpu(tree.Root());
        // If the decoy were read, the quota would be 50000 / 100000, or 500, and the memory limit
        // 1024 MiB. An empty value together with the reason below shows that the path was refused.
        EXPECT_FALSE(cpu.quotaMillicores.has_value());
        const std::string reasonStart = tree.Root() + row.named + " names a path with a \"..\" component: ";
        // rfind with position 0 matches only at the beginning, so this is a starts-with check. It
        // leaves the text after the colon open, and a missing reason fails because rfind then
        // returns npos.
        EXPECT_EQ(cpu.missing.For(SystemKeys::CpuQuotaMillicores).rfind(reasonStart, 0), 0u)
            << cpu.missing.For(SystemKeys::CpuQuotaMillicores);
        // The usable amount is derived from the limits, so when those are unknown it is unknown
        // for the same reason. Falling back to the machine's full figure would hide the refusal.
        EXPECT_EQ(cpu.missing.For(SystemKeys::CpuUsableCores), cpu.missing.For(SystemKeys::CpuQuotaMillicores));
        const MemoryInfo memory = ReadMemory(tree.Root());
        EXPECT_FALSE(memory.limitMiB.has_value());
        EXPECT_EQ(memory.missing.For(SystemKeys::MemoryLimitMiB).rfind(reasonStart, 0), 0u)
            << memory.missing.For(SystemKeys::MemoryLimitMiB);
        EXPECT_EQ(memory.missing.For(SystemKeys::MemoryUsableMiB), memory.missing.For(SystemKeys::MemoryLimitMiB));
    }
    // Only a component that is exactly ".." counts. Dots inside a name, as in "a..b", or three
    // dots are ordinary folder names and must stay accepted.
    EXPECT_FALSE(LeavesItsFolder("/machine.slice/a..b/..."));
    EXPECT_TRUE(LeavesItsFolder(".."));
}

// The kinds of a hybrid machine's cores, from the first source that answers; the physical cores
// are counted once whatever their threads.
// The processor test leaves the control groups it read for the memory test of its run, which
// takes them once: a second memory reading, or one below another root, reads the files anew.
TEST(LinuxReaders, ControlGroupsReadOnceForTheProcessorAndTheMemoryTest)
{
    FixtureTree tree;
    // The two groups have different limits, 1024 and 2048 MiB, so each result below tells whether
    // the view left behind or the current files were used.
    tree.File("proc/self/cgroup", "5:memory:/first\n")
        .File("proc/self/mountinfo", "40 25 0:35 / /sys/fs/cgroup/memory rw - cgroup cgroup rw,memory\n")
        .File("proc/meminfo", "MemTotal: 8388608 kB\n")
        .File("sys/fs/cgroup/memory/first/memory.limit_in_bytes", "1073741824\n")
        .File("sys/fs/cgroup/memory/second/memory.limit_in_bytes", "2147483648\n");
    FixtureTree other;
    // The view has to be built before the next line rewrites the group file, since it keeps what
    // it read at construction. That is why the first reading still sees /first.
    LeaveCgroupView(std::make_shared<const CgroupView>(tree.Root()));
    tree.File("proc/self/cgroup", "5:memory:/second\n");  // moved after the processor test read it
    // The pointer that TakeCgroupView returns is a temporary that lives until the end of the full
    // expression, so get() remains valid for the whole ReadMemory call.
    EXPECT_EQ(ReadMemory(tree.Root(), TakeCgroupView(tree.Root()).get()).limitMiB, 1024u) << "the view left";
    EXPECT_EQ(ReadMemory(tree.Root(), TakeCgroupView(tree.Root()).get()).limitMiB, 2048u) << "taken only once";
    // A view made for a different root must not be applied to this tree. That root is empty, so
    // using its view would lose the limit instead of giving 2048.
    LeaveCgroupView(std::make_shared<const CgroupView>(other.Root()));
    EXPECT_EQ(ReadMemory(tree.Root(), TakeCgroupView(tree.Root()).get()).limitMiB, 2048u) << "another root's view";
    EXPECT_EQ(ReadMemory(tree.Root(), TakeCgroupView(tree.Root()).get()).limitMiB, 2048u);
}

TEST(LinuxReaders, CoreKindsOfHybridProcessors)
{
    // Cores: 0-1 and 2-3 are two-threaded performance cores, 4, 5, 6, 7 single efficiency cores.
    const char* cores[] = {"0-1", "0-1", "2-3", "2-3", "4", "5", "6", "7"};
    struct Case
    {
        const char* name;
        std::function<void(FixtureTree&)> build;
        std::optional<unsigned int> performance;
        std::optional<unsigned int> efficiency;
    };
    // Writes one file into each processor's own folder, with the value chosen by processor number.
    const auto perCpu = [](FixtureTree& tree, const char* file, const std::function<std::string(int)>& value) {
        for (int cpu = 0; cpu < 8; ++cpu)
            tree.File("sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/" + file, value(cpu));
    };
    // Writes one frequency policy per processor. related_cpus ties each policy to its processor,
    // so a clock can be assigned to a core.
    const auto policies = [](FixtureTree& tree, const char* file, const std::function<std::string(int)>& value) {
        for (int policy = 0; policy < 8; ++policy)
            tree.File("sys/devices/system/cpu/cpufreq/policy" + std::to_string(policy) + "/related_cpus",
                      std::to_string(policy))
                .File("sys/devices/system/cpu/cpufreq/policy" + std::to_string(policy) + "/" + file, value(policy));
    };
    const Case cases[] = {
        {"hybrid PMU lists",
         [](FixtureTree& tree) {
             // The lists name threads while the result counts cores: 0-3 covers four threads on
             // two cores, and 4-7 covers four cores with one thread each.
             tree.File("sys/devices/cpu_core/cpus", "0-3\n").File("sys/devices/cpu_atom/cpus", "4-7\n");
         },
         2u, 4u},
        {"scheduler capacity (big.LITTLE)",
         [&](FixtureTree& tree) { perCpu(tree, "cpu_capacity", [](int cpu) { return cpu < 4 ? "1024" : "446"; }); },
         2u, 4u},
        {"base clock classes; the highest clock shows a favoured core as a third class",
         [&](FixtureTree& tree) {
             // The base clock has two classes and the highest clock three. The expected 2 and 4
             // come out only if the base clock is asked first, because three classes alone yield
             // nothing, as the last case shows.
             policies(tree, "base_frequency", [](int cpu) { return cpu < 4 ? "3000000" : "2200000"; });
             policies(tree, "cpuinfo_max_freq",
                      [](int cpu) { return cpu < 2 ? "5400000" : cpu < 4 ? "5200000" : "3900000"; });
         },
         2u, 4u},
        {"highest clock classes where there is no base clock",
         [&](FixtureTree& tree) {
             policies(tree, "cpuinfo_max_freq", [](int cpu) { return cpu < 4 ? "4700000" : "3600000"; });
         },
         2u, 4u},
        {"one kind: nothing stored",
         [&](FixtureTree& tree) { policies(tree, "cpuinfo_max_freq", [](int) { return "4700000"; }); },
         std::nullopt, std::nullopt},
        {"three clock classes are not two kinds",
         [&](FixtureTree& tree) {
             policies(tree, "cpuinfo_max_freq",
                      [](int cpu) { return cpu < 2 ? "5400000" : cpu < 4 ? "5200000" : "3900000"; });
         },
         std::nullopt, std::nullopt},
    };
    for (const Case& c : cases)
    {
        FixtureTree tree;
        tree.File("sys/devices/system/cpu/online", "0-7\n");
        // The eight processors have six distinct thread lists, which gives the six physical cores
        // expected in every case, whether or not their kinds can be told apart.
        for (int cpu = 0; cpu < 8; ++cpu)
            tree.File("sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/topology/core_cpus_list", cores[cpu])
                .File("sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/topology/package_cpus_list", "0-7");
        c.build(tree);
        const CpuInfo info = ReadCpu(tree.Root());
        EXPECT_EQ(info.physicalCores, 6u) << c.name;
        EXPECT_EQ(info.performanceCores, c.performance) << c.name;
        EXPECT_EQ(info.efficiencyCores, c.efficiency) << c.name;
    }
}

// A recorded tree is hostile input: a FIFO, a device or an endless file in a file's place is
// refused at once with the reason, never waited on or read without end.
TEST(LinuxReaders, OnlyRegularFilesAreReadAndOnlyUpToTheirLimit)
{
    FixtureTree tree;
    const std::string root = tree.Root();
    // The two sizes sit on either side of the boundary: one byte over the small limit must be
    // refused, and exactly the limit must be read.
    tree.File("proc/meminfo", std::string(SmallTextLimit + 1, 'x'))
        .File("etc/machine-id", std::string(SmallTextLimit, 'x'))
        .Link("etc/os-release", "/dev/zero")
        .File("proc/placeholder", "");
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here,
    // so a reader that did not guard against it would hang the test. Creating it is asserted
    // because the rows and the reader checks below depend on it.
    ASSERT_EQ(mkfifo((root + "/proc/cpuinfo").c_str(), 0600), 0);
    struct Row
    {
        const char* path;
        std::size_t limit;
        bool read;
        const char* why;  // the end of the reason when not read
    };
    // meminfo appears twice with different limits: the same file is refused under the small one
    // and read under the large one, so the refusal comes from the limit passed in and not from the
    // file.
    const Row rows[] = {
        {"/proc/cpuinfo", LargeTextLimit, false, ": not a regular file"},
        {"/etc/os-release", LargeTextLimit, false, ": not a regular file"},
        {"/proc/meminfo", SmallTextLimit, false, ": longer than 65536 bytes"},
        {"/proc/meminfo", LargeTextLimit, true, ""},
        {"/etc/machine-id", SmallTextLimit, true, ""},  // exactly the limit is still whole
        {"/proc", LargeTextLimit, false, ": not a regular file"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.path);
        std::string failure;
        const std::optional<std::string> text = ReadTextFile(root + row.path, &failure, row.limit);
        // The outcome has to match before the reason is compared, and a mismatch prints the reason
        // that was recorded.
        ASSERT_EQ(text.has_value(), row.read) << failure;
        if (!row.read)
        {
            EXPECT_EQ(failure, root + row.path + row.why);
        }
    }
    // The readers built on it: the measurements go without, saying why.
    const CpuInfo cpu = ReadCpu(root);
    EXPECT_FALSE(cpu.name.has_value());
    // Here missing.all carries the cpuinfo failure as the reason for the whole reading, rather
    // than under one value's key.
    EXPECT_EQ(cpu.missing.all, root + "/proc/cpuinfo: not a regular file");
    EXPECT_EQ(ReadOs(root).name, "Linux") << "an os-release linked to a device names nothing";
    EXPECT_FALSE(ReadMemory(root).totalMiB.has_value());
}

