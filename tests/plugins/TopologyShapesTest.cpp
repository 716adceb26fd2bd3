// Processor topologies of kernels and trees the common sysfs layout does not describe: offline
// processors without the cpu/online list, thread sibling lists without package lists (old POWER
// kernels), and a cpuset named by proc/self/cpuset on a unified cgroup hierarchy.
#include "FixtureTree.h"
#include "SystemResultKeys.h"
#include "linux/LinuxReaders.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace SystemTests;
using namespace SystemTests::Linux;

namespace
{
// A cpuinfo block of an x86 processor with its place.
std::string X86Block(unsigned int cpu, unsigned int core, unsigned int cores)
{
    return "processor\t: " + std::to_string(cpu) + "\nvendor_id\t: GenuineIntel\nmodel name\t: Xeon\nphysical id\t: 0\n" +
           "core id\t\t: " + std::to_string(core) + "\ncpu cores\t: " + std::to_string(cores) + "\n\n";
}
}  // namespace

// Eight cores of two threads (core k holds processors k and k + 8); core 3 is offline whole and
// processor 5 alone. The kernel has no cpu/online list: cpuN/online tells, and an offline
// processor has no topology folder. A core whose every thread is offline is no core of the
// machine, whether /proc/cpuinfo still lists the offline processors (a tree edited by hand) or
// only the online ones (what the kernel writes).
TEST(TopologyShapes, OfflineProcessorsWithoutTheOnlineList)
{
    const std::vector<unsigned int> offline = {3, 5, 11};
    const auto isOffline = [&](unsigned int cpu) {
        return std::find(offline.begin(), offline.end(), cpu) != offline.end();
    };
    for (const bool cpuinfoListsOffline : {true, false})
    {
        SCOPED_TRACE(cpuinfoListsOffline ? "cpuinfo lists every processor" : "cpuinfo lists the online processors");
        FixtureTree tree;
        std::string cpuinfo;
        for (unsigned int cpu = 0; cpu < 16; ++cpu)
        {
            const unsigned int core = cpu % 8;
            const std::string base = "sys/devices/system/cpu/cpu" + std::to_string(cpu);
            if (cpu != 0)
                tree.File(base + "/online", isOffline(cpu) ? "0\n" : "1\n");
            if (cpuinfoListsOffline || !isOffline(cpu))
                cpuinfo += X86Block(cpu, core, 8);
            if (isOffline(cpu))
                continue;
            std::string siblings;
            for (const unsigned int thread : {core, core + 8})
                if (!isOffline(thread))
                    siblings += (siblings.empty() ? "" : ",") + std::to_string(thread);
            tree.File(base + "/topology/thread_siblings_list", siblings + "\n")
                .File(base + "/topology/core_siblings_list", "0-2,4,6-10,12-15\n");
        }
        tree.File("proc/cpuinfo", cpuinfo);
        const CpuInfo info = ReadCpu(tree.Root());
        EXPECT_EQ(info.logicalCores, 13u);
        EXPECT_EQ(info.physicalCores, 7u) << "core 3 has no online thread";
        EXPECT_EQ(info.packages, 1u);
        EXPECT_EQ(info.allowedCores, 13u);
    }
}

// An old POWER kernel: topology folders with thread_siblings and thread_siblings_list only, no
// core or package lists, and physical_package_id -1. The cores come from the thread sibling
// lists; the packages stay unknown, with the reason.
TEST(TopologyShapes, ThreadSiblingListsWithoutPackageLists)
{
    FixtureTree tree;
    tree.File("sys/devices/system/cpu/online", "0-7\n");
    std::string cpuinfo;
    for (unsigned int cpu = 0; cpu < 8; ++cpu)
    {
        const std::string topology = "sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/topology/";
        tree.File(topology + "thread_siblings_list", cpu < 4 ? "0-3\n" : "4-7\n")
            .File(topology + "thread_siblings", cpu < 4 ? "0f\n" : "f0\n")
            .File(topology + "physical_package_id", "-1\n");
        cpuinfo += "processor\t: " + std::to_string(cpu) + "\ncpu\t\t: POWER7 (architected), altivec supported\n\n";
    }
    tree.File("proc/cpuinfo", cpuinfo);
    const CpuInfo info = ReadCpu(tree.Root());
    EXPECT_EQ(info.logicalCores, 8u);
    EXPECT_EQ(info.physicalCores, 2u);
    EXPECT_FALSE(info.packages.has_value());
    EXPECT_NE(info.missing.For(SystemKeys::CpuPackages).find("no package_cpus_list, core_siblings_list or core_siblings"),
              std::string::npos)
        << info.missing.For(SystemKeys::CpuPackages);
}

// proc/self/cpuset names the group, there is no proc/self/cgroup, and the only hierarchy is a
// cgroup2 one (listed in proc/mounts) whose root carries the cpuset controller: the process may
// use the processors of cpuset.cpus.effective of that group below the mount.
TEST(TopologyShapes, CpusetFileOnAUnifiedHierarchy)
{
    struct Case
    {
        const char* name;
        const char* controllers;
        unsigned int allowed;
    };
    const Case cases[] = {
        {"the unified root carries cpuset", "cpuset cpu io memory pids\n", 6u},
        {"a unified root without cpuset tells nothing", "cpu io memory pids\n", 32u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FixtureTree tree;
        tree.File("sys/devices/system/cpu/online", "0-31\n")
            .File("proc/self/cpuset", "/batch/job42\n")
            .File("proc/mounts", "proc /proc proc rw 0 0\ncgroup2 /sys/fs/cgroup cgroup2 rw,nosuid,nodev 0 0\n")
            .File("sys/fs/cgroup/cgroup.controllers", c.controllers)
            .File("sys/fs/cgroup/cpuset.cpus.effective", "0-31\n")
            .File("sys/fs/cgroup/batch/cpuset.cpus.effective", "0-15\n")
            .File("sys/fs/cgroup/batch/job42/cpuset.cpus.effective", "4-9\n");
        const CpuInfo info = ReadCpu(tree.Root());
        EXPECT_EQ(info.logicalCores, 32u);
        EXPECT_EQ(info.allowedCores, c.allowed);
    }
}
