// The probe program's answers: written by it, read by the module, matched to the adapters.
#include "GraphicsDevices.h"
#include "HardwareResultKeys.h"
#include "ProbeAnswers.h"
#include "ProbeProcess.h"
#include "ScopedVariable.h"
#include "plugins/MachineResults.h"

#include "detectionapi/resultdatabase/internal/ResultDatabase.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace HardwareTests;

namespace
{
// Sizes in the tests are written in MiB and multiplied out; the 64-bit type keeps a figure such as
// 24564 * MiB, about 25.8 billion bytes, from overflowing.
constexpr std::uint64_t MiB = 1024 * 1024;

// The heap is given in MiB and stored in bytes. The two versions are the same for each device
// built here, so the tests can compare against constants: API 1.3.277 and driver 0x5a40ee.
VulkanDevice Device(std::uint32_t vendor, std::uint32_t device, const char* type, std::uint64_t heapMiB,
                    const char* name)
{
    VulkanDevice answer;
    answer.vendorId = vendor;
    answer.deviceId = device;
    answer.type = type;
    // Packed as Vulkan packs a version: major from bit 22, minor from bit 12, patch in the low 12
    // bits. 1.3.277 is therefore 4194304 + 12288 + 277 = 4206869.
    answer.apiVersion = (1u << 22) | (3u << 12) | 277u;
    answer.driverVersion = 0x5a40ee;
    answer.localHeapBytes = heapMiB * MiB;
    answer.name = name;
    return answer;
}

// Gives "(absent)" for a key without a value, so a table row can expect absence in the same column
// as a value. The key is passed as an argument of "%s" and never as the format itself. For a
// present key the first value, index 0, is returned.
std::string Stored(const Detection::ResultDatabase& database, const std::string& key)
{
    return database.GetCount("%s", key.c_str()) == 0 ? "(absent)" : database.GetString("%s", 0, key.c_str());
}
}  // namespace

TEST(ProbeAnswers, WhatTheProgramWritesTheModuleReadsBack)
{
    NvmlDevice nvidia;
    nvidia.bus = "0000:01:00.0";
    nvidia.totalBytes = 12288 * MiB;
    Direct3DAdapter direct3d;
    direct3d.vendorId = 0x10de;
    direct3d.deviceId = 0x06cd;
    direct3d.level = "11_1";
    // The four answers are joined into one text, as the parser gets them from a single run. The
    // device name holds a tab and a line end on purpose: these separate fields and lines in the
    // protocol, so the writer has to replace each with a space, which turns "Arc\tA770\n" into
    // "Arc A770 ".
    const std::string output =
        FormatNvml(Measured<std::vector<NvmlDevice>>::Known({nvidia})) +
        FormatVulkanInstance(Measured<std::uint32_t>::Known((1u << 22) | (4u << 12) | 303u)) +
        FormatVulkan(Measured<std::vector<VulkanDevice>>::Known({Device(0x8086, 0x56a0, "discrete", 16384, "Arc\tA770\n")})) +
        FormatDirect3D(Measured<std::vector<Direct3DAdapter>>::Known({direct3d}));
    // The second argument is the reason given to a probe whose answer never ended. All four
    // answers here are complete, so it must not show up.
    const ProbeAnswers answers = ParseProbeAnswers(output, "unfinished");
    // ASSERT and not EXPECT, because the lines below dereference the optional and index the list.
    ASSERT_TRUE(answers.nvml.value.has_value());
    ASSERT_EQ(answers.nvml.value->size(), 1u);
    EXPECT_EQ(answers.nvml.value->at(0).bus, "0000:01:00.0");
    EXPECT_EQ(answers.nvml.value->at(0).totalBytes, 12288 * MiB);
    ASSERT_TRUE(answers.vulkan.value.has_value());
    ASSERT_EQ(answers.vulkan.value->size(), 1u);
    // An empty optional compares unequal to a number, so this line needs no has_value check before
    // it.
    EXPECT_EQ(answers.vulkanInstance.value, (1u << 22) | (4u << 12) | 303u);
    const VulkanDevice& arc = answers.vulkan.value->at(0);
    EXPECT_EQ(arc.name, "Arc A770 ") << "tabs and line ends of a name do not break the lines";
    EXPECT_EQ(arc.type, "discrete");
    EXPECT_EQ(arc.vendorId, 0x8086u);
    EXPECT_EQ(arc.deviceId, 0x56a0u);
    EXPECT_EQ(arc.apiVersion, (1u << 22) | (3u << 12) | 277u);
    EXPECT_EQ(arc.driverVersion, 0x5a40eeu);
    EXPECT_EQ(arc.localHeapBytes, 16384 * MiB);
    ASSERT_TRUE(answers.direct3d.value.has_value());
    EXPECT_EQ(answers.direct3d.value->at(0).level, "11_1");
}

TEST(ProbeAnswers, UnfinishedFailedAndCutOffAnswers)
{
    // The management library answered, the loader told its version, then Vulkan hung and was
    // killed in the middle of a line.
    const std::string output =
        "nvml\t0000:01:00.0\t1024\nnvml.end\t1\nvulkan.instance\t4206847\nvulkan\t4318\t9860\tdiscrete\t42";
    // nvml lists one device and its end line counts 1, so it is complete. vulkan.instance is a
    // single line without an end line; 4206847 is 4194304 + 12288 + 255, version 1.3.255. The
    // vulkan line stops at "42" and no vulkan.end follows, so that list is unknown, and direct3d
    // never began. Both take the reason passed here.
    const ProbeAnswers killed = ParseProbeAnswers(output, "did not answer within 2000 ms");
    EXPECT_EQ(killed.vulkanInstance.value, 4206847u) << "the instance version is answered before the devices";
    ASSERT_TRUE(killed.nvml.value.has_value());
    EXPECT_EQ(killed.nvml.value->size(), 1u);
    EXPECT_FALSE(killed.vulkan.value.has_value());
    EXPECT_EQ(killed.vulkan.why, "did not answer within 2000 ms");
    EXPECT_EQ(killed.direct3d.why, "did not answer within 2000 ms");

    // A probe that reports its own failure has answered, so its reason is kept and the general
    // "unfinished" is not used.
    const ProbeAnswers failed =
        ParseProbeAnswers(FormatVulkanInstance(Measured<std::uint32_t>::Unknown("no Vulkan loader: gone")) +
                              FormatVulkan(Measured<std::vector<VulkanDevice>>::Unknown("vkCreateInstance failed with -9")),
                          "unfinished");
    EXPECT_EQ(failed.vulkan.why, "vkCreateInstance failed with -9");
    EXPECT_EQ(failed.vulkanInstance.why, "no Vulkan loader: gone");
    // The refused line is quoted in the reason with its tab shown as a space, which keeps the
    // reason on one line.
    const ProbeAnswers malformed = ParseProbeAnswers("vulkan.instance\tsoon\n", "unfinished");
    EXPECT_EQ(malformed.vulkanInstance.why,
              "the graphics probe's instance version line is malformed: \"vulkan.instance soon\"");

    // The carriage return has to be dropped before the fields are read, or the level would be
    // "11_1\r" and the count "1\r".
    const ProbeAnswers windows = ParseProbeAnswers("direct3d\t4318\t1741\t11_1\r\ndirect3d.end\t1\r\n", "unfinished");
    ASSERT_TRUE(windows.direct3d.value.has_value()) << "lines ended by CR LF";
    EXPECT_EQ(windows.direct3d.value->at(0).level, "11_1");

    // With no output at all no probe has ended, so the reason for the failed start reaches each
    // one checked here.
    const ProbeAnswers none = ParseProbeAnswers("", "the probe program cannot be started");
    EXPECT_EQ(none.nvml.why, "the probe program cannot be started");
    EXPECT_EQ(none.vulkanInstance.why, "the probe program cannot be started");
}

// An answer is taken whole or not at all: a driver's stray output, a malformed line, a count
// that disagrees or a list past the cap make the probe unknown with the reason, never a shorter
// (or empty) list, which would read as "no device" and fail the machine.
TEST(ProbeAnswers, AnswersThatBreakTheProtocolAreUnknownWithTheReason)
{
    // One well-formed line, its fields split by tabs: 4318 is 0x10de, 9860 is 0x2684, and 4202496
    // is 4194304 + 8192, the packed version 1.2.0. The rows below are built from it, so that each
    // breaks one rule while the rest of its text is in order.
    const std::string device = "vulkan\t4318\t9860\tdiscrete\t4202496\t1\t1024\tGPU\n";
    std::string many;
    // The <= makes one line more than the cap. The row using this text counts 65 and expects "more
    // than 64", so its count agrees with its lines and only the cap can refuse it. Both figures
    // are written out there and must change together with MaxProbeDevices.
    for (unsigned int i = 0; i <= MaxProbeDevices; ++i)
        many += device;
    struct Row
    {
        const char* what;
        std::string output;
        const char* why;  // empty: the two devices are taken
    };
    // In the row with the loader's output the count agrees with the one device, so the stray line
    // alone spoils the answer. In the next row an escape sequence is glued to "vulkan.end", which
    // makes the whole line unknown; taken leniently it would read as a finished list of no
    // devices. The reason quotes it with the escape character as "?" and the tab as a space.
    const Row rows[] = {
        {"as written", device + device + "vulkan.end\t2\n", ""},
        {"a loader's output in the answer", "hello from the loader\n" + device + "vulkan.end\t1\n",
         "the graphics probe's vulkan answer is broken by a line the protocol does not know: \"hello from the loader\""},
        {"output holding only a count of none", "\x1b[0mvulkan.end\t0\n",
         "the graphics probe's vulkan answer is broken by a line the protocol does not know: \"?[0mvulkan.end 0\""},
        {"a malformed device", device + "vulkan\tnot\ta\tdevice\nvulkan.end\t2\n",
         "the graphics probe's vulkan answer holds a malformed line: \"vulkan not a device\""},
        {"a count above the lines", device + "vulkan.end\t3\n",
         "the graphics probe's vulkan answer counts 3 devices but lists 1"},
        {"a count below the lines", device + device + "vulkan.end\t0\n",
         "the graphics probe's vulkan answer counts 0 devices but lists 2"},
        {"no count", device + "vulkan.end\n", "the graphics probe's vulkan answer ends without its count: \"vulkan.end\""},
        {"lines after the end", device + "vulkan.end\t1\n" + device,
         "the graphics probe's vulkan answer goes on after its end: \"vulkan 4318 9860 discrete 4202496 1 1024 GPU\""},
        {"more devices than the cap", many + "vulkan.end\t65\n", "the graphics probe's vulkan answer lists more than 64 devices"},
    };
    for (const Row& row : rows)
    {
        // Names the row in a failure message, since all rows share the same checks.
        SCOPED_TRACE(row.what);
        const ProbeAnswers answers = ParseProbeAnswers(row.output, "unfinished");
        // why is a plain char pointer, so it is wrapped in a string to test its text for emptiness
        // and not its address.
        if (std::string(row.why).empty())
        {
            ASSERT_TRUE(answers.vulkan.value.has_value()) << answers.vulkan.why;
            EXPECT_EQ(answers.vulkan.value->size(), 2u);
        }
        else
        {
            // Both are checked: the devices read before the fault must not be handed out, and the
            // reason must name the fault exactly.
            EXPECT_FALSE(answers.vulkan.value.has_value());
            EXPECT_EQ(answers.vulkan.why, row.why);
        }
    }
    // A probe closed before the stray line keeps its answer.
    const ProbeAnswers later = ParseProbeAnswers("nvml.end\t0\nstray\nvulkan.end\t0\n", "unfinished");
    ASSERT_TRUE(later.nvml.value.has_value());
    // The vulkan answer was still open when the stray line came, so it is unknown although its
    // count of 0 agrees with its lines.
    EXPECT_FALSE(later.vulkan.value.has_value());
}

TEST(ProbeAnswers, MatchedToTheStoredAdaptersByBusAddressAndIds)
{
    // An amdgpu card that tells its memory, an NVIDIA card and an Intel discrete card that do not,
    // and a second identical Intel card.
    const MachineResults machine = {
        {"gpu.count", "4"},
        {"gpu0.vendor.id", "0x1002"}, {"gpu0.device.id", "0x73bf"}, {"gpu0.driver", "amdgpu"},
        {"gpu0.bus", "0000:03:00.0"}, {"gpu0.memory.mib", "16368"},
        {"gpu1.vendor.id", "0x10de"}, {"gpu1.device.id", "0x2684"}, {"gpu1.driver", "nvidia"},
        {"gpu1.bus", "0000:01:00.0"},
        {"gpu2.vendor.id", "0x8086"}, {"gpu2.device.id", "0x56a0"}, {"gpu2.driver", "i915"}, {"gpu2.bus", "0000:04:00.0"},
        {"gpu3.vendor.id", "0x8086"}, {"gpu3.device.id", "0x56a0"}, {"gpu3.driver", "xe"}, {"gpu3.bus", "0000:05:00.0"},
    };
    Detection::ResultDatabase stored;
    Load(stored, machine);
    // The adapters are read from one database and the answers stored into another, loaded with the
    // same results. The position in this list is the number in the gpu keys.
    const std::vector<StoredAdapter> adapters = ReadStoredAdapters(stored);
    ASSERT_EQ(adapters.size(), 4u);
    // gpu0 is the one adapter whose memory is already among the recorded results, so no probe has
    // to supply it.
    EXPECT_TRUE(adapters[0].hasMemory);
    EXPECT_EQ(adapters[1].vendorId, 0x10deu);

    ProbeAnswers answers;
    NvmlDevice nvidia;
    // The same bus address as gpu1, which is how this answer finds its adapter. The Vulkan answers
    // below carry no bus and are matched by vendor and device id.
    nvidia.bus = "0000:01:00.0";
    nvidia.totalBytes = 24564 * MiB;
    answers.nvml = Measured<std::vector<NvmlDevice>>::Known({nvidia});
    // 1.3.290 differs from the 1.3.277 of the devices, so storing one in place of the other would
    // show in the rows below.
    answers.vulkanInstance = Measured<std::uint32_t>::Known((1u << 22) | (3u << 12) | 290u);
    // The two Intel devices have the same ids and are told apart by order alone: the first, 16384
    // MiB, goes to gpu2 and the second, 8192 MiB, to gpu3. The NVIDIA device between them shows
    // that list position is not what is matched. The cpu device belongs to no adapter but still
    // counts, which makes four, and is stored as vulkan3 without a memory figure.
    answers.vulkan = Measured<std::vector<VulkanDevice>>::Known({
        Device(0x8086, 0x56a0, "discrete", 16384, "Intel(R) Arc(tm) A770 Graphics (DG2)"),
        Device(0x10de, 0x2684, "discrete", 24000, "NVIDIA GeForce RTX 4090"),
        Device(0x8086, 0x56a0, "discrete", 8192, "Intel(R) Arc(tm) A750 Graphics (DG2)"),
        Device(0x10005, 0x0000, "cpu", 0, "llvmpipe (LLVM 15.0.6, 256 bits)"),
    });
    ProbePlan plan;
    // Direct3D is neither planned nor answered, so gpu1.direct3d.level is expected to stay absent.
    plan.probes = {NvmlProbe, VulkanProbe};
    Detection::ResultDatabase database;
    Load(database, machine);
    StoreProbeAnswers(database, adapters, plan, answers);

    struct Row
    {
        const char* key;
        const char* value;
    };
    // gpu1 is offered two figures, 24564 from the management library and 24000 from its Vulkan
    // heap, and the first wins. An adapter's vulkan.version is that of its device, while the plain
    // vulkan.version is the instance's. The driver version is stored as the plain number: 0x5a40ee
    // is 5914862.
    const Row rows[] = {
        {"gpu0.memory.mib", "16368"},  // kept: stored once, by the system test
        {"gpu1.memory.mib", "24564"},  // the management library's figure, not the Vulkan heap
        {"gpu2.memory.mib", "16384"},  // the Vulkan heap: i915 publishes none
        {"gpu3.memory.mib", "8192"},   // the second identical card matches the second device
        {"gpu0.vulkan.version", "(absent)"},
        {"unknown.gpu0.vulkan.version", "no Vulkan device has this adapter's ids"},
        {"gpu1.vulkan.version", "1.3.277"},
        {"vulkan.device.count", "4"},
        {"vulkan.version", "1.3.290"},
        {"vulkan3.type", "cpu"},
        {"vulkan3.vendor.id", "0x10005"},
        {"vulkan3.memory.mib", "(absent)"},
        {"vulkan0.name", "Intel(R) Arc(tm) A770 Graphics (DG2)"},
        {"vulkan0.driver.version", "5914862"},
        {"gpu1.direct3d.level", "(absent)"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(Stored(database, row.key), row.value);
    }
}

TEST(ProbeAnswers, AnUnknownAnswerSaysWhyForEveryAdapterItConcerns)
{
    const MachineResults machine = {
        {"gpu.count", "2"},
        {"gpu0.vendor.id", "0x10de"}, {"gpu0.device.id", "0x2684"}, {"gpu0.driver", "nvidia"}, {"gpu0.bus", "0000:01:00.0"},
        {"gpu1.vendor.id", "0x10de"}, {"gpu1.device.id", "0x2684"}, {"gpu1.driver", "nouveau"}, {"gpu1.bus", "0000:02:00.0"},
    };
    Detection::ResultDatabase database;
    Load(database, machine);
    ProbeAnswers answers;
    // Both cards have NVIDIA's ids, but only gpu0 runs the nvidia driver. The failure of that
    // library therefore explains gpu0's missing memory and says nothing about gpu1, which runs
    // nouveau.
    answers.nvml = Measured<std::vector<NvmlDevice>>::Unknown("nvmlInit_v2 failed: Driver Not Loaded");
    answers.vulkan = Measured<std::vector<VulkanDevice>>::Unknown("the graphics probe did not answer within 2000 ms");
    answers.vulkanInstance = Measured<std::uint32_t>::Unknown("the graphics probe did not answer within 2000 ms");
    ProbePlan plan;
    plan.probes = {NvmlProbe, VulkanProbe};
    // The adapters come from the same database that is written to. They are read in full while the
    // arguments are evaluated, before the first answer is stored.
    StoreProbeAnswers(database, ReadStoredAdapters(database), plan, answers);
    EXPECT_EQ(Stored(database, "unknown.gpu0.memory.mib"), "nvmlInit_v2 failed: Driver Not Loaded");
    EXPECT_EQ(Stored(database, "unknown.gpu1.memory.mib"), "(absent)") << "the library knows only its own driver's cards";
    EXPECT_EQ(Stored(database, "unknown.vulkan.device.count"), "the graphics probe did not answer within 2000 ms");
    // Vulkan is not tied to one vendor's driver, so its failure is recorded for the nouveau card
    // as well.
    EXPECT_EQ(Stored(database, "unknown.gpu1.vulkan.version"), "the graphics probe did not answer within 2000 ms");
    // A stored count of 0 would say that the machine has no Vulkan device; a probe that gave no
    // answer must leave the key out.
    EXPECT_EQ(database.GetCount("vulkan.device.count"), 0u);
    EXPECT_EQ(Stored(database, "unknown.vulkan.version"), "the graphics probe did not answer within 2000 ms");
}

TEST(ProbeProcess, AnswersExitStatusMissingProgramAndDeadline)
{
    // A program that cannot be started is reported in the result, and the error has to name the
    // path that was tried.
    const ProbeRun missing = RunProbeProgram("/no/such/detectionapi-graphics-probe", {"vulkan"}, 1000);
    EXPECT_FALSE(missing.started);
    EXPECT_NE(missing.error.find("/no/such/detectionapi-graphics-probe"), std::string::npos) << missing.error;
#if !defined(_WIN32)
    // A nonzero exit status is not a failure to run: the output is kept and the status handed on.
    // The doubled backslash leaves \n for the shell's printf to turn into a line end.
    const ProbeRun answered = RunProbeProgram("/bin/sh", {"-c", "printf 'vulkan.end\\n'; exit 3"}, 5000);
    EXPECT_TRUE(answered.started);
    EXPECT_FALSE(answered.timedOut);
    EXPECT_EQ(answered.exitCode, 3);
    EXPECT_EQ(answered.out, "vulkan.end\n");

    // A program that closes its output and goes on is killed at the deadline all the same.
    const auto start = std::chrono::steady_clock::now();
    // "exec >&-" closes the shell's standard output, so the reader sees the end of the output
    // while the program still sleeps. Waiting for the exit without a limit from there would take
    // the full 30 seconds instead of the 300 ms allowed.
    const ProbeRun stuck = RunProbeProgram("/bin/sh", {"-c", "printf 'nvml.end\\n'; exec >&-; sleep 30"}, 300);
    EXPECT_TRUE(stuck.timedOut);
    EXPECT_EQ(stuck.out, "nvml.end\n") << "what came before the deadline is kept";
    // The bound lies well above the deadline to allow for a slow machine, yet below the 30 seconds
    // of sleep, so it is met only if the program was killed.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));

    // A program that writes without end is read up to the cap and killed there.
    const ProbeRun flood = RunProbeProgram("/bin/sh", {"-c", "while :; do echo vulkan; done"}, 20000, 4096);
    EXPECT_TRUE(flood.overflowed);
    EXPECT_FALSE(flood.timedOut);
    EXPECT_EQ(flood.out.size(), 4096u);

    // A program killed by a signal says which.
    const ProbeRun crashed = RunProbeProgram("/bin/sh", {"-c", "kill -SEGV $$"}, 5000);
    EXPECT_EQ(crashed.killedBy, "SIGSEGV");
    EXPECT_EQ(crashed.exitCode, -1);
#endif
}

// The deadline setting is taken only as a whole number of milliseconds in range; anything else
// keeps the default and says so, once however often the setting is read.
TEST(ProbeSettings, ATimeoutThatIsNotAWholeNumberInRangeIsWarnedAboutOnce)
{
    struct Row
    {
        std::optional<std::string> value;
        int timeoutMs;
        bool warned;
    };
    // 1 and 600000 are the ends of the range and are taken; 0 and 600001 lie just outside. A unit,
    // a leading space, a sign or a fraction refuses the text as a whole, so "500ms" is not read as
    // 500. The twenty-digit number does not fit into 64 bits and must be refused, not wrapped
    // round into the range.
    const Row rows[] = {
        {std::nullopt, 2000, false}, {std::string("1"), 1, false},       {std::string("600000"), 600000, false},
        {std::string("0"), 2000, true}, {std::string("600001"), 2000, true}, {std::string("-5"), 2000, true},
        {std::string("500ms"), 2000, true}, {std::string(" 500"), 2000, true}, {std::string("1.5"), 2000, true},
        {std::string("99999999999999999999"), 2000, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.value.value_or("(unset)"));
        // Declared inside the loop, so the setting lives for one row.
        const ScopedVariable timeout("DETECTIONAPI_GRAPHICS_PROBE_TIMEOUT_MS", row.value);
        // The database passed is empty, so the timeout comes from the variable or from the default
        // of 2000.
        const ProbeSettings settings = ReadProbeSettings(Detection::ResultDatabase());
        EXPECT_EQ(settings.timeoutMs, row.timeoutMs);
        EXPECT_EQ(!settings.warning.empty(), row.warned) << settings.warning;
    }
    const ScopedVariable timeout("DETECTIONAPI_GRAPHICS_PROBE_TIMEOUT_MS", std::string("2s"));
    const std::string warning = ReadProbeSettings(Detection::ResultDatabase()).warning;
    EXPECT_EQ(warning, "DETECTIONAPI_GRAPHICS_PROBE_TIMEOUT_MS=\"2s\" is not a whole number of milliseconds from 1 "
                       "to 600000; the graphics probe waits 2000 ms");
    // The capture starts before the first call, and the whole captured text is compared, so a
    // second copy of the warning would fail the test.
    testing::internal::CaptureStderr();
    WarnOnce(warning);
    WarnOnce(warning);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "hardware.tst: warning: " + warning + "\n");
}
