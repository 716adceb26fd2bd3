// The Linux text parsers, fed with small excerpts of the files they read.
#include "CpuFeatures.h"
#include "linux/Assignments.h"
#include "linux/CgroupText.h"
#include "linux/CpuInfoText.h"
#include "linux/CpuList.h"
#include "linux/DisplayMode.h"
#include "linux/KernelVersion.h"
#include "linux/MemInfoText.h"
#include "linux/PciIds.h"

#include "support/ProcessLocale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace SystemTests;
using namespace SystemTests::Linux;

TEST(Assignments, ReadOsReleaseQuotingCommentsAndMalformedLines)
{
    const auto fields = ParseAssignments(
        "# written by the distribution\n"
        "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
        "ID=debian\n"
        "VERSION_ID='12'\n"
        "NAME=\"Say \\\"hi\\\"\"\n"
        "not an assignment\n"
        "=no key\n"
        "  SPACED = value  \n"
        "ID=debian2\n"
        "EMPTY=\n"
        "HALF=\"open\n");
    EXPECT_EQ(fields.at("PRETTY_NAME"), "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(fields.at("VERSION_ID"), "12");
    EXPECT_EQ(fields.at("NAME"), "Say \"hi\"");
    EXPECT_EQ(fields.at("SPACED"), "value");
    EXPECT_EQ(fields.at("ID"), "debian2") << "a repeated key keeps its last value";
    EXPECT_EQ(fields.at("EMPTY"), "");
    EXPECT_EQ(fields.at("HALF"), "\"open") << "an unbalanced quote is kept as written";
    EXPECT_EQ(fields.count(""), 0u);
    // Seven keys remain: the comment, the line without an equals sign and the line without a key
    // are dropped, and the two ID lines share one entry.
    EXPECT_EQ(fields.size(), 7u);
}

TEST(KernelVersion, TakesTheLeadingMajorAndMinor)
{
    struct Row
    {
        const char* release;
        bool parsed;
        unsigned int major;
        unsigned int minor;
    };
    // A missing minor number counts as 0, as in "7-rc1" and "4.", and whatever follows the numbers
    // is ignored. The text has to begin with a digit, and a major number too large for an unsigned
    // int is refused, not wrapped.
    const Row rows[] = {
        {"6.1.0-18-amd64", true, 6, 1},
        {"6.18.44-fc-v5701", true, 6, 18},
        {"5.15", true, 5, 15},
        {"7-rc1", true, 7, 0},
        {"4.", true, 4, 0},
        {"", false, 0, 0},
        {"v6.1", false, 0, 0},
        {"99999999999.1", false, 0, 0},
    };
    for (const Row& row : rows)
    {
        const auto version = ParseKernelVersion(row.release);
        // Both outcomes are compared here, so the version is dereferenced below only when it
        // exists.
        ASSERT_EQ(version.has_value(), row.parsed) << row.release;
        if (row.parsed)
        {
            EXPECT_EQ(version->major, row.major) << row.release;
            EXPECT_EQ(version->minor, row.minor) << row.release;
        }
    }
}

TEST(CpuList, ExpandsRangesAndRejectsMalformedLists)
{
    struct Row
    {
        const char* text;
        std::vector<unsigned int> cpus;
    };
    // One bad piece voids the whole list: "0,,1" gives nothing, not 0 and 1. Good lists come back
    // sorted and without duplicates, whatever order they were written in.
    const Row rows[] = {
        {"0-3,8,10-11\n", {0, 1, 2, 3, 8, 10, 11}},
        {"0", {0}},
        {"0,0-1", {0, 1}},
        {"", {}},
        {"3-1", {}},
        {"0-x", {}},
        {"0,,1", {}},
        {"-1", {}},
        {"0-4294967295", {}},
        {"2-3,0-1,1-2", {0, 1, 2, 3}},  // overlapping ranges in any order, merged
        {"8190-8191", {8190, 8191}},   // the highest numbers a kernel without kernel_max allows
        {"8191-8192", {}},             // past them: refused, not cut short
    };
    for (const Row& row : rows)
        EXPECT_EQ(ParseCpuList(row.text), row.cpus) << '"' << row.text << '"';
    // The second argument is a count of processors, not the highest number: with 4, processor 3 is
    // accepted and processor 4 is refused.
    EXPECT_EQ(ParseCpuList("0-3", 4), (std::vector<unsigned int>{0, 1, 2, 3}));
    EXPECT_EQ(ParseCpuList("0-4", 4), std::vector<unsigned int>{}) << "a list past the kernel's limit";
    // The mask 0x10 has only bit 4 set, which is the first processor past a limit of 4.
    EXPECT_EQ(ParseCpuMask("00000010", 4), std::vector<unsigned int>{}) << "a mask past the kernel's limit";
}

// A hostile cpuset repeating the widest range costs its text, not the range times its repeats.
TEST(CpuList, RepeatedWideRangesAreMergedOrRefused)
{
    std::string wide;
    std::string widest;
    for (int i = 0; i < 200; ++i)
    {
        // The std::string operand makes this a concatenation; two plain literals could not be
        // added. The comma goes only between ranges, since an empty piece would get the list
        // refused for the wrong reason.
        wide += (i == 0 ? "" : ",") + std::string("0-1048575");
        widest += (i == 0 ? "" : ",") + std::string("0-8191");
    }
    // Each of these ranges runs past 8191, so the list is refused under the default limit.
    EXPECT_TRUE(ParseCpuList(wide).empty());
    // The 200 ranges name 200 * 8192 = 1638400 numbers in all, but merged they leave just 8192.
    const std::vector<unsigned int> all = ParseCpuList(widest);
    // An empty vector has no front or back to read, so the size is settled first.
    ASSERT_EQ(all.size(), 8192u);
    EXPECT_EQ(all.front(), 0u);
    EXPECT_EQ(all.back(), 8191u);
}

TEST(CpuList, MasksAreWordsOfThirtyTwoProcessorsMostSignificantFirst)
{
    struct Row
    {
        const char* text;
        std::vector<unsigned int> cpus;
    };
    // Bit n of the last word is processor n: 0xf90 is 1111 1001 0000 in binary, giving 4 and 7 to
    // 11. Each word further left adds 32, so bit 0 of the first of two words is processor 32. A
    // mask with no bits set and a malformed one both give an empty list, so the result does not
    // tell them apart.
    const Row rows[] = {
        {"00000f90\n", {4, 7, 8, 9, 10, 11}},
        {"00000001,00000000", {32}},
        {"ffffffff", {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                      16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}},
        {"0", {}},
        {"", {}},
        {"000000001", {}},  // a word of more than 32 bits
        {"0000000g", {}},
        {"1,,1", {}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ParseCpuMask(row.text), row.cpus) << '"' << row.text << '"';
    EXPECT_EQ(Intersect({0, 2, 4, 6}, {1, 2, 3, 4}), (std::vector<unsigned int>{2, 4}));
}

TEST(CgroupText, MembershipsOfBothHierarchyKinds)
{
    const std::vector<CgroupMembership> groups =
        ParseProcCgroup("12:memory:/user.slice\n7:cpu,cpuacct:/user.slice/a b\n1:name=systemd:/init.scope\n"
                        "0::/user.slice/session-2.scope\nbroken line\n3:cpuset:relative\n");
    // Six lines leave four groups: the line without colons and the one whose path does not start
    // with a slash are dropped. The entries are indexed below, so the count has to hold first.
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].controllers, (std::set<std::string>{"memory"}));
    EXPECT_FALSE(groups[0].unified);
    EXPECT_EQ(groups[1].controllers, (std::set<std::string>{"cpu", "cpuacct"}));
    EXPECT_EQ(groups[1].path, "/user.slice/a b");
    EXPECT_TRUE(groups[2].controllers.empty()) << "a named hierarchy carries no controller";
    EXPECT_FALSE(groups[2].unified);
    // The line "0::" with no controllers marks the unified hierarchy. The named systemd line has
    // no controllers either, so an empty set alone is not enough to recognise it.
    EXPECT_TRUE(groups[3].unified);
    EXPECT_EQ(groups[3].path, "/user.slice/session-2.scope");
}

TEST(CgroupText, MountsFromMountinfoAndFromProcMounts)
{
    // The number of optional fields such as shared:9 varies from none to two here, so the type has
    // to be found from the lone dash and not by counting from the left. The last line has no dash
    // and is dropped, and sysfs is not a cgroup type.
    const std::vector<CgroupMount> info = ParseMountInfo(
        "25 30 0:23 / /sys rw,nosuid - sysfs sysfs rw\n"
        "36 25 0:31 / /sys/fs/cgroup/unified rw,nosuid shared:9 - cgroup2 cgroup2 rw,nsdelegate\n"
        "40 25 0:35 /docker/abc /sys/fs/cgroup/cpu,cpuacct rw shared:14 master:2 - cgroup cgroup rw,cpu,cpuacct\n"
        "41 25 0:36 / /mnt/my\\040cpuset rw - cpuset none rw\n"
        "42 25 0:37 / /broken rw\n");
    ASSERT_EQ(info.size(), 3u);
    EXPECT_EQ(info[0].type, "cgroup2");
    EXPECT_EQ(info[0].mountPoint, "/sys/fs/cgroup/unified");
    EXPECT_EQ(info[0].root, "/");
    EXPECT_EQ(info[1].type, "cgroup");
    EXPECT_EQ(info[1].root, "/docker/abc") << "a container sees its own part of the hierarchy";
    // The controllers of a v1 mount stand in the option list after the dash; the one before it
    // says only rw.
    EXPECT_EQ(info[1].options, (std::set<std::string>{"rw", "cpu", "cpuacct"}));
    EXPECT_EQ(info[2].type, "cpuset");
    EXPECT_EQ(info[2].mountPoint, "/mnt/my cpuset") << "octal escapes decoded";

    const std::vector<CgroupMount> mounts = ParseMounts(
        "sysfs /sys sysfs rw 0 0\ncgroup /sys/fs/cgroup/memory cgroup rw,nosuid,memory 0 0\n"
        "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n");
    ASSERT_EQ(mounts.size(), 2u);
    EXPECT_EQ(mounts[0].mountPoint, "/sys/fs/cgroup/memory");
    // This format has no field for the root, so it is taken to be "/".
    EXPECT_EQ(mounts[0].root, "/");
    EXPECT_EQ(mounts[0].options.count("memory"), 1u);
    EXPECT_EQ(mounts[1].type, "cgroup2");
}

TEST(CgroupText, CpuBandwidthAndMemoryLimits)
{
    struct Quota
    {
        const char* quota;
        const char* period;  // null: v2 cpu.max, whose text is all in quota
        std::optional<unsigned int> millicores;  // 0: no limit
    };
    // Millicores are quota * 1000 / period, so 250000 over 100000 gives 2500. A quota of 1 over
    // 1000000 would round down to 0, which means no limit in this table, and is raised to 1. A
    // period of 0 is refused even beside "max". The last row passes the multiplication but its
    // result is too large for 32 bits, so it is held at the highest value.
    const Quota quotas[] = {
        {"max 100000\n", nullptr, 0u},
        {"250000 100000", nullptr, 2500u},
        {"50000 100000", nullptr, 500u},
        {"150000", nullptr, 1500u},  // the default period
        {"1 1000000", nullptr, 1u},  // the smallest share is still a share
        {"max 0", nullptr, std::nullopt},
        {"-5 100000", nullptr, std::nullopt},
        {"", nullptr, std::nullopt},
        {"-1", "100000", 0u},
        {"200000", "100000", 2000u},
        {"200000", "0", std::nullopt},
        {"x", "100000", std::nullopt},
        {"18446744073709552 100000", nullptr, std::nullopt},  // its thousandfold wraps around
        {"18446744073709551 100000", nullptr, 0xffffffffu},  // the largest that does not
    };
    for (const Quota& row : quotas)
    {
        // The two forms differ in how they say "no limit": "max" in the single v2 text, and -1 as
        // the v1 quota. A negative quota in the v2 form is an error.
        const std::optional<CpuQuota> quota = row.period ? ParseCfsQuota(row.quota, row.period) : ParseCpuMax(row.quota);
        ASSERT_EQ(quota.has_value(), row.millicores.has_value()) << row.quota;
        if (!quota)
            continue;
        // A 0 in the table stands for no limit, so the millicores are compared only when there is
        // one.
        EXPECT_EQ(quota->limited, *row.millicores != 0) << row.quota;
        if (quota->limited)
        {
            EXPECT_EQ(quota->millicores, *row.millicores) << row.quota;
        }
    }

    struct Memory
    {
        const char* text;
        std::optional<std::uint64_t> bytes;  // 0: no limit
    };
    // The two unlimited values are 2^63 less one page: less 4096 and less 65536. The row with 2^62
    // - 1 must still count as a real limit, so the cut between the two lies somewhere above it.
    const Memory limits[] = {
        {"max\n", 0u},
        {"4294967296", 4294967296u},
        {"9223372036854771712", 0u},  // v1 "unlimited" with 4 KiB pages
        {"9223372036854710272", 0u},  // with 64 KiB pages
        {"4611686018427387903", 4611686018427387903u},
        {"-1", std::nullopt},
        {"", std::nullopt},
    };
    for (const Memory& row : limits)
    {
        const std::optional<MemoryLimit> limit = ParseMemoryLimit(row.text);
        ASSERT_EQ(limit.has_value(), row.bytes.has_value()) << row.text;
        if (!limit)
            continue;
        EXPECT_EQ(limit->limited, *row.bytes != 0) << row.text;
        // Without a limit the byte count must be 0 as well, so this check holds for both kinds of
        // row.
        EXPECT_EQ(limit->bytes, *row.bytes) << row.text;
    }
}

TEST(CpuInfoText, SumsTheBlocksOfAnX86Machine)
{
    // Two packages, each one core with two threads; clock speeds differ between the threads.
    const char* text =
        "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Xeon(R) CPU E5-2680 v4 @ 2.40GHz\n"
        "cpu MHz\t\t: 1200.000\nphysical id\t: 0\ncore id\t\t: 0\ncpu cores\t: 1\n"
        "flags\t\t: fpu sse sse2 pni ssse3 sha_ni avx2\n\n"
        "processor\t: 1\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Xeon(R) CPU E5-2680 v4 @ 2.40GHz\n"
        "cpu MHz\t\t: 2394.454\nphysical id\t: 0\ncore id\t\t: 0\ncpu cores\t: 1\n"
        "flags\t\t: fpu sse sse2 pni ssse3 sha_ni avx2\n\n"
        "processor\t: 2\nphysical id\t: 1\ncore id\t\t: 0\ncpu MHz\t\t: 800.0\n\n"
        "processor\t: 3\nphysical id\t: 1\ncore id\t\t: 0\n";
    // The last two blocks lack the model, vendor, flags and core count, so these have to come from
    // the earlier blocks and survive the later ones.
    const CpuInfoText info = ParseCpuInfo(text);
    EXPECT_EQ(info.processors, 4u);
    EXPECT_EQ(info.modelName, "Intel(R) Xeon(R) CPU E5-2680 v4 @ 2.40GHz");
    EXPECT_EQ(info.vendorId, "GenuineIntel");
    EXPECT_EQ(info.packageIds, (std::set<std::string>{"0", "1"}));
    EXPECT_EQ(info.cores, (std::set<std::string>{"0/0", "1/0"})) << "a core id repeats across packages";
    EXPECT_EQ(info.coresPerPackage, 1u);
    ASSERT_TRUE(info.maxMHz.has_value());
    // The highest clock of the blocks is kept: 2394.454 out of 1200, 2394.454 and 800. The fourth
    // block gives none.
    EXPECT_DOUBLE_EQ(*info.maxMHz, 2394.454);
    ASSERT_TRUE(info.flags.has_value());
    EXPECT_EQ(*info.flags, (std::set<std::string>{"fpu", "sse", "sse2", "pni", "ssse3", "sha_ni", "avx2"}));
    EXPECT_FALSE(info.implementer.has_value());
}

TEST(CpuInfoText, ReadsTheClockUnderAHostsDecimalCommaLocale)
{
    // The kernel writes a decimal point; a host's locale must not cut the clock at it.
    const ProcessLocale german(kGerman);
    // Without the locale in force, the check below would pass even for a parser that depends on
    // it, so the test fails here instead.
    ASSERT_TRUE(german.Active()) << "no German locale to be had";
    // A parser that expects a decimal comma would stop at the point and report 2394.
    const CpuInfoText info = ParseCpuInfo("processor\t: 0\ncpu MHz\t\t: 2394.454\n");
    ASSERT_TRUE(info.maxMHz.has_value());
    EXPECT_DOUBLE_EQ(*info.maxMHz, 2394.454);
}

TEST(CpuInfoText, ReadsTheCodesOfAnArmMachine)
{
    const char* text =
        "processor\t: 0\nBogoMIPS\t: 108.00\nFeatures\t: fp asimd evtstrm aes pmull sha1 sha2 crc32 cpuid\n"
        "CPU implementer\t: 0x41\nCPU architecture: 8\nCPU variant\t: 0x0\nCPU part\t: 0xd08\nCPU revision\t: 3\n\n"
        "processor\t: 1\nFeatures\t: fp asimd\nCPU implementer\t: 0x41\nCPU part\t: 0xd08\n\n"
        "Hardware\t: BCM2835\n";
    const CpuInfoText info = ParseCpuInfo(text);
    // The closing Hardware block has no processor line, so it must not be counted as a third
    // processor.
    EXPECT_EQ(info.processors, 2u);
    EXPECT_EQ(info.implementer, 0x41u);
    EXPECT_EQ(info.part, 0xd08u);
    EXPECT_EQ(info.hardware, "BCM2835");
    EXPECT_FALSE(info.modelName.has_value());
    // This text has no physical id or core id lines, so the cores stay unknown and are not guessed
    // from the processor count.
    EXPECT_TRUE(info.cores.empty());
    ASSERT_TRUE(info.flags.has_value());
    EXPECT_EQ(info.flags->count("asimd"), 1u);
    EXPECT_EQ(info.flags->count("crc32"), 1u) << "the first block's list is the one kept";
}

TEST(CpuInfoText, EmptyTextTellsNothing)
{
    const CpuInfoText info = ParseCpuInfo("");
    EXPECT_EQ(info.processors, 0u);
    // The string and number fields are optionals, so one condition covers them: a single field
    // holding a value makes the test fail.
    EXPECT_FALSE(info.modelName || info.vendorId || info.maxMHz || info.flags || info.coresPerPackage);
}

TEST(CpuInfoText, CanonicalFeatureNames)
{
    // Kernel spellings are turned into shared names: pni into sse3, sha_ni into sha, asimd into
    // neon and fp into vfp. Six names become five because asimd and neon end up the same, while
    // avx2 passes through unchanged.
    EXPECT_EQ(CanonicalFeatures({"pni", "sha_ni", "asimd", "fp", "avx2", "neon"}),
              (std::set<std::string>{"sse3", "sha", "neon", "vfp", "avx2"}));
}

TEST(CpuInfoText, ArmNames)
{
    struct Row
    {
        std::optional<unsigned int> implementer;
        std::optional<unsigned int> part;
        std::optional<std::string> name;
    };
    // The name falls back step by step: the full name, then the vendor with the part number, then
    // the vendor alone, then both codes in hex. Without an implementer there is no name, even if
    // the part is known, since part numbers have meaning only within one implementer.
    const Row rows[] = {
        {0x41, 0xd08, "ARM Cortex-A72"},
        {0x41, 0xfff, "ARM part 0xfff"},
        {0x51, std::nullopt, "Qualcomm"},
        {0x99, 0x001, "implementer 0x99 part 0x001"},
        {std::nullopt, 0xd08, std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ArmCpuName(row.implementer, row.part), row.name) << row.name.value_or("(none)");
    EXPECT_EQ(ArmVendorName(0x61), "Apple");
    EXPECT_FALSE(ArmVendorName(0x99).has_value());
}

TEST(MemInfoText, ConvertsKiBToMiB)
{
    const MemoryInfo info = ParseMemInfo(
        "MemTotal:       16303204 kB\nMemFree:          824112 kB\nMemAvailable:   10240000 kB\n"
        "Buffers:          100000 kB\nCached:          5000000 kB\nSwapTotal:       2097148 kB\n"
        "SwapFree:        2097148 kB\nHugePages_Total:       0\n");
    EXPECT_EQ(info.totalMiB, 15921u);  // 16303204 / 1024, rounded down
    // This is the MemAvailable line, 10240000 / 1024. An estimate from the free, buffer and cache
    // lines would give 5785, so the kernel's own figure has to take precedence.
    EXPECT_EQ(info.availableMiB, 10000u);
    // 2097148 kB is 4 kB short of 2048 MiB, and rounding down makes it 2047.
    EXPECT_EQ(info.swapTotalMiB, 2047u);
    EXPECT_EQ(info.swapFreeMiB, 2047u);
}

TEST(MemInfoText, OldKernelsEstimateAvailableMemoryAndMissingLinesStayEmpty)
{
    // Without a MemAvailable line, the free, buffer and cache figures are added up in its place.
    const MemoryInfo old = ParseMemInfo("MemTotal: 2048000 kB\nMemFree: 102400 kB\nBuffers: 10240 kB\nCached: 409600 kB\n");
    EXPECT_EQ(old.totalMiB, 2000u);
    EXPECT_EQ(old.availableMiB, 510u);  // (102400 + 10240 + 409600) / 1024
    EXPECT_FALSE(old.swapTotalMiB.has_value());

    const MemoryInfo broken = ParseMemInfo("MemTotal: lots kB\nMemFree: 1024 kB\nSwapTotal: 0 kB\n");
    EXPECT_FALSE(broken.totalMiB.has_value());
    EXPECT_FALSE(broken.availableMiB.has_value()) << "no estimate without Buffers and Cached";

    // Free memory is the largest 64-bit number here. Adding the buffers would wrap to 1048575 kB
    // and pass for a believable 1023 MiB.
    const MemoryInfo wrapping =
        ParseMemInfo("MemTotal: 2048000 kB\nMemFree: 18446744073709551615 kB\nBuffers: 1048576 kB\nCached: 0 kB\n");
    EXPECT_FALSE(wrapping.availableMiB.has_value()) << "a sum that wraps around is no estimate";
    // Swap of 0 kB is a known amount, so it must read as 0 and not as missing.
    EXPECT_EQ(broken.swapTotalMiB, 0u);
}

TEST(PciIds, FindsVendorAndDeviceAndNothingElse)
{
    // One tab marks a device of the vendor above it and two tabs a subsystem. Device 731f appears
    // under two vendors, so a search that ignores the vendor would give the wrong name for one of
    // them.
    const std::string database =
        "# pci.ids excerpt\n"
        "1002  Advanced Micro Devices, Inc. [AMD/ATI]\n"
        "\t731f  Navi 10 [Radeon RX 5600 OEM/5600 XT / 5700/5700 XT]\n"
        "\t\t1002 0b36  Radeon RX 5700 XT\n"
        "10de  NVIDIA Corporation\n"
        "\t1c82  GP107 [GeForce GTX 1050 Ti]\n"
        "\t731f  Not an AMD device\n"
        "8086  Intel Corporation\n"
        "C 03  Display controller\n"
        "\t00  VGA compatible controller\n";
    struct Row
    {
        unsigned int vendor;
        unsigned int device;
        std::optional<std::string> vendorName;
        std::optional<std::string> deviceName;
    };
    // When the vendor is found but the device is not, the vendor's name is still given. The pair
    // 1002 and 1c82 shows that the search stops at the next vendor, where 1c82 is listed.
    const Row rows[] = {
        {0x1002, 0x731f, "Advanced Micro Devices, Inc. [AMD/ATI]", "Navi 10 [Radeon RX 5600 OEM/5600 XT / 5700/5700 XT]"},
        {0x10de, 0x1c82, "NVIDIA Corporation", "GP107 [GeForce GTX 1050 Ti]"},
        {0x1002, 0x1c82, "Advanced Micro Devices, Inc. [AMD/ATI]", std::nullopt},
        {0x1002, 0x0b36, "Advanced Micro Devices, Inc. [AMD/ATI]", std::nullopt},  // a subsystem, not a device
        {0x8086, 0x0000, "Intel Corporation", std::nullopt},  // the class list is not its devices
        {0x1234, 0x1111, std::nullopt, std::nullopt},
    };
    for (const Row& row : rows)
    {
        // The lookup reads the stream forward, so each row needs a new one that starts at the top.
        std::istringstream in(database);
        const PciNames names = LookupPciIds(in, row.vendor, row.device);
        EXPECT_EQ(names.vendor, row.vendorName) << std::hex << row.vendor << ":" << row.device;
        EXPECT_EQ(names.device, row.deviceName) << std::hex << row.vendor << ":" << row.device;
    }
    // This lookup takes no database and gives a short name, unlike the "NVIDIA Corporation" of the
    // excerpt.
    EXPECT_EQ(KnownVendorName(0x10de), "NVIDIA");
    EXPECT_FALSE(KnownVendorName(0xffff).has_value());
}

TEST(DisplayMode, ParsesModeLines)
{
    struct Row
    {
        const char* line;
        unsigned int width;  // 0: not a mode
        unsigned int height;
    };
    // One trailing "i", a newline or a blank after the height is accepted. A width of 0 and sizes
    // as large as 99999 are refused, as is a line without both numbers.
    const Row rows[] = {
        {"1920x1080", 1920, 1080}, {"1920x1080i\n", 1920, 1080}, {"800x600 ", 800, 600},
        {"1920", 0, 0},            {"0x600", 0, 0},              {"x", 0, 0},
        {"99999x99999", 0, 0},     {"", 0, 0},
    };
    for (const Row& row : rows)
    {
        const auto mode = ParseDisplayMode(row.line);
        // A width of 0 in the table marks a line that must be refused, which works because a real
        // mode never has that width.
        ASSERT_EQ(mode.has_value(), row.width != 0) << row.line;
        if (mode)
        {
            EXPECT_EQ(mode->width, row.width) << row.line;
            EXPECT_EQ(mode->height, row.height) << row.line;
        }
    }
}

TEST(CpuFeatures, FamiliesAndTheirTables)
{
    struct Row
    {
        const char* machine;
        const char* family;
    };
    // A machine name that belongs to neither family is returned unchanged, so riscv64 is its own
    // family and i786 is not taken for x86. The upper-case AMD64 must be recognised too.
    const Row rows[] = {{"x86_64", "x86"}, {"i686", "x86"}, {"i386", "x86"}, {"AMD64", "x86"}, {"aarch64", "arm"},
                        {"armv7l", "arm"}, {"arm64", "arm"}, {"riscv64", "riscv64"}, {"i786", "i786"}, {"", ""}};
    for (const Row& row : rows)
        EXPECT_EQ(ArchitectureFamily(row.machine), row.family) << row.machine;

    // Names are compared exactly, so the spelling and case of the tables matter.
    const auto has = [](const std::vector<std::string>& table, const char* name) {
        return std::find(table.begin(), table.end(), name) != table.end();
    };
    EXPECT_TRUE(has(KnownFeatures("x86"), "sse2") && has(KnownFeatures("x86"), "avx2") && has(KnownFeatures("x86"), "sse3"));
    EXPECT_FALSE(has(KnownFeatures("x86"), "pni")) << "the table holds canonical names only";
    EXPECT_TRUE(has(KnownFeatures("arm"), "neon") && !has(KnownFeatures("arm"), "asimd"));
    // A family without a table gives an empty list, not an error.
    EXPECT_TRUE(KnownFeatures("riscv64").empty());
}
