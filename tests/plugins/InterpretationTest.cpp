// The records the system interpreter makes from the results of system.tst, and their verdicts.
#include "MachineResults.h"
#include "ResultReader.h"
#include "SystemInterpretation.h"

#include "detectionapi/core/Exception.h"
#include "detectionapi/interpretation/RecordDescription.h"
#include "detectionapi/resultdatabase/ResultDBException.h"
#include "detectionapi/resultdatabase/internal/ResultDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace SystemInterpreter;

namespace
{
// Runs InterpretSystem over recorded machine results and checks the records and the summary it
// returns. The tests mostly start from DesktopResults, change some keys or Thresholds, and build
// an Interpretation, which loads the results into a database and keeps the two record lists,
// requirements and information. They then look records up by tag and compare verdict, value,
// description text and the structured RecordDescription. Which list a requirement's record lands
// in depends on the thresholds, so some tests search both lists and others insist on one. The
// keeper has to live as long as the record pointers are used.
struct Interpretation
{
    // Handed to InterpretSystem together with the two lists. As a member it lives as long as they
    // do, so the pointers can be read after the constructor has returned.
    RecordKeeper keeper;
    std::vector<Information*> requirements;
    std::vector<Information*> information;
    Summary summary;

    // Loads first and interprets second, since InterpretSystem reads the database. The database is
    // local and gone when the constructor returns, so what the tests read afterwards comes from
    // the records and the summary alone.
    explicit Interpretation(const MachineResults& results, const Thresholds& thresholds = Thresholds())
    {
        Detection::ResultDatabase database;
        Load(database, results);
        summary = InterpretSystem(database, thresholds, keeper, requirements, information);
    }

    /// The latest record with the tag among the requirements, else among the information.
    Information* Find(const std::string& tag) const
    {
        // A requirement's tag can be in either list: "VulkanRequirement" is information under the
        // default thresholds and a requirement once a minimum is set. Callers that care about the
        // list use FindRecord on it directly. The result is null when neither list has the tag.
        Information* record = FindRecord(requirements, tag);
        return record != nullptr ? record : FindRecord(information, tag);
    }
};

using ResultChanges = std::vector<std::pair<std::string, std::string>>;

// A machine judged against thresholds: the requirement with the tag, its verdict and value.
struct VerdictRow
{
    const char* what;
    ResultChanges set;  // over the base machine; an empty value erases the key
    // Dereferenced without a check, so a row must point to thresholds that outlive the table.
    const Thresholds* thresholds;
    const char* tag;
    ETestResult verdict;
    // Compared in every row; unlike the table in VerdictsAtTheThresholds, nullptr does not mean
    // "do not compare".
    const char* value;
};

// Taking the array by reference lets the compiler deduce the number of rows. Each row gets its own
// machine and its own interpretation, so the order of the rows does not matter.
template <std::size_t Count>
void ExpectVerdicts(const MachineResults& base, const VerdictRow (&rows)[Count])
{
    for (const VerdictRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        // A fresh copy per row keeps one row's changes out of the next.
        MachineResults results = base;
        for (const auto& [key, value] : row.set)
        {
            // An empty text stands for "not measured": the key is removed, not stored empty. A row
            // therefore cannot express a measurement whose text is empty.
            if (value.empty())
                results.erase(key);
            else
                results[key] = value;
        }
        Interpretation run(results, *row.thresholds);
        // Searches both lists, because rows judged against the default thresholds find their
        // record among the information.
        Information* record = run.Find(row.tag);
        // A failing assertion returns from this function, so the rows after it are not checked in
        // that run.
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetTestResult(), row.verdict);
        EXPECT_EQ(record->GetValueString(), row.value);
        // One failed requirement fails the whole machine whatever the others say. For the other
        // verdicts the summary is not compared, since another requirement under the same
        // thresholds may be worse than the row's.
        if (row.verdict == TestFailed)
        {
            EXPECT_EQ(run.summary.verdict, TestFailed);
        }
    }
}
}  // namespace

// The drivers' manifests claim API versions, which are shown in one information record after the
// display records and never judged: a loader that was not asked leaves the Vulkan requirement
// unknown whatever the manifests say.
TEST(SystemInterpretation, InstalledVulkanDriversAreShownNotJudged)
{
    MachineResults results = DesktopResults();
    // Takes away the loader's version, so that the manifests are the one source of a Vulkan
    // version left.
    results.erase("vulkan.version");
    results.insert({{"vulkan.driver.count", "2"},
                    {"vulkan.driver0.library", "libvulkan_lvp.so"},
                    {"vulkan.driver0.api", "1.1.230"},
                    {"vulkan.driver0.found", "true"},
                    {"vulkan.driver1.library", "libGLX_nvidia.so.0"},
                    {"vulkan.driver1.api", "1.3.277"},
                    {"vulkan.driver1.found", "false"}});
    // With the default thresholds the Vulkan record would go unjudged simply because nothing is
    // asked. The raised minimum makes sure it is unjudged for want of a measurement: the second
    // driver claims 1.3.277, which would reach 1.3 if claims counted.
    Thresholds raised;
    raised.minimumVulkanVersion = "1.3";
    const Interpretation run(results, raised);
    Information* record = run.Find("VulkanDrivers");
    ASSERT_NE(record, nullptr);
    // The drivers appear in the order of their index, joined by commas, and the one whose "found"
    // is false carries the remark.
    EXPECT_EQ(record->GetValueString(), "libvulkan_lvp.so 1.1.230, libGLX_nvidia.so.0 1.3.277 (library not found)");
    EXPECT_EQ(record->GetDescriptionString(), "API versions as the driver manifests claim");
    EXPECT_EQ(record->GetTestResult(), TestNotEvaluated);
    ASSERT_NE(GetRecordDescription(*record), nullptr);
    EXPECT_EQ(GetRecordDescription(*record)->group, "graphics");
    const std::vector<std::string> tags = Tags(run.information);
    // The records after the monitor are checked by their distance from it, so a record inserted
    // between them breaks this test on purpose.
    const auto monitor = std::find(tags.begin(), tags.end(), "Monitor0");
    ASSERT_NE(monitor, tags.end());
    // The video memory the built-in thresholds do not ask is shown with the adapters.
    EXPECT_EQ(*(monitor + 1), "VideoMemoryRequirement");
    EXPECT_EQ(*(monitor + 2), "VulkanDrivers") << "right after the display records";
    ASSERT_NE(run.Find("VulkanRequirement"), nullptr);
    EXPECT_EQ(run.Find("VulkanRequirement")->GetTestResult(), TestNotEvaluated) << "a manifest's claim is no level";

    // A count of 0 was measured and gives the record "none"; a missing count, as on the plain
    // desktop below, gives no record at all.
    const Interpretation none(MachineResults{{"vulkan.driver.count", "0"}});
    ASSERT_NE(none.Find("VulkanDrivers"), nullptr);
    EXPECT_EQ(none.Find("VulkanDrivers")->GetValueString(), "none");
    EXPECT_EQ(Interpretation(DesktopResults()).Find("VulkanDrivers"), nullptr) << "no record where the drivers were not read";
}

TEST(SystemInterpretation, DesktopRecordsInOrderWithTheirTexts)
{
    Interpretation run(DesktopResults());
    // The whole list is compared, so a record added, dropped or moved shows up here. The
    // requirements that ask nothing by default stand among the measurements of their own subject,
    // such as the physical cores after the processor.
    EXPECT_EQ(Tags(run.information),
              (std::vector<std::string>{"OperatingSystem", "Processor", "LogicalProcessors", "PhysicalCores",
                                        "ProcessorFrequency", "ProcessorFeatures", "PhysicalCoreRequirement", "PhysicalMemory", "AvailableMemory",
                                        "SwapSpace", "HomeDiskSpace", "WorkingDiskSpace", "StorageKindRequirement",
                                        "DisplayAdapters", "DisplayAdapter0", "Monitor0", "VideoMemoryRequirement", "VulkanLoaderVersion",
                                        "VulkanRequirement", "FirmwareRequirement", "PartitionStyleRequirement",
                                        "SecureBootRequirement", "TpmRequirement", "VirtualizationRequirement"}))
        << "what the defaults do not require is information";
    EXPECT_EQ(Tags(run.requirements),
              (std::vector<std::string>{"OsRequirement", "CoreRequirement", "ProcessorFeatureRequirement",
                                        "MemoryRequirement", "DiskSpaceRequirement", "DisplayAdapterRequirement"}));

    // The two texts a reader sees: the value alone, and the description that gives it a unit, a
    // source or the levels it was judged against.
    struct Row
    {
        const char* tag;
        const char* value;
        const char* description;
    };
    // Some pairs show what is judged. The working directory has 1000 MiB free, less than the 2048
    // asked, yet the disk requirement passes because the home directory's 400000 counts. The
    // Vulkan requirement stays "unknown" although the loader reports 1.3.250, since that is no
    // device's version.
    const Row rows[] = {
        {"OperatingSystem", "Debian GNU/Linux 12 (bookworm)", "Linux 6.1.0-18-amd64, x86_64"},
        {"Processor", "AMD Ryzen 7 5800X", "AuthenticAMD, x86"},
        {"LogicalProcessors", "16", ""},
        {"PhysicalCores", "8", "in 1 package(s)"},
        {"ProcessorFrequency", "4850", "MHz"},
        {"PhysicalMemory", "31998", "MiB"},
        {"SwapSpace", "2047", "MiB, 2000 MiB free"},
        {"HomeDiskSpace", "400000", "MiB free of 900000 MiB in /home/user"},
        {"WorkingDiskSpace", "1000", "MiB free of 100000 MiB in /tmp/work"},
        {"DisplayAdapter0", "Navi 21 [Radeon RX 6800]", "AMD, driver amdgpu, 16368 MiB"},
        {"Monitor0", "2560x1440", "DP-1, display adapter 1"},  // as the adapter row DisplayAdapter0 is numbered
        {"OsRequirement", "Debian GNU/Linux 12 (bookworm), Linux 6.1", "Linux 4.19 or later"},
        {"MemoryRequirement", "31998", "minimum 4096 MiB, recommended 8192 MiB"},
        {"CoreRequirement", "16", "minimum 2, recommended 4 logical processors"},
        {"DiskSpaceRequirement", "400000", "minimum 2048 MiB, recommended 10240 MiB free in /home/user"},
        {"ProcessorFeatureRequirement", "sse2 ssse3 sse4_1 sse4_2 popcnt avx avx2 fma",
         "required: sse2 ssse3 sse4_1 sse4_2 popcnt; recommended: avx avx2 fma"},
        {"VideoMemoryRequirement", "16368", "not required"},
        {"VulkanLoaderVersion", "1.3.250", "the loader's instance version"},
        {"VulkanRequirement", "unknown", "not required"},
        {"FirmwareRequirement", "uefi", "not required"},
        {"SecureBootRequirement", "enabled", "not required"},
        {"TpmRequirement", "2.0", "not required"},
    };
    for (const Row& row : rows)
    {
        Information* record = run.Find(row.tag);
        ASSERT_NE(record, nullptr) << row.tag;
        EXPECT_EQ(record->GetValueString(), row.value) << row.tag;
        EXPECT_EQ(record->GetDescriptionString(), row.description) << row.tag;
    }
    // The base machine meets every recommended level. Other tests rely on this: when they change
    // one measurement, a worse overall verdict can be put down to that change.
    for (Information* record : run.requirements)
        EXPECT_EQ(record->GetTestResult(), TestPassed) << record->GetTagName();
    // Information is never given a verdict, not even where the measured value would fail a level,
    // as the working directory's free space would.
    for (Information* record : run.information)
        EXPECT_EQ(record->GetTestResult(), TestNotEvaluated) << record->GetTagName();

    EXPECT_EQ(run.summary.verdict, TestPassed);
    // The summary joins the system's name and the full kernel release, while the OsRequirement
    // record shows the version as "Linux 6.1".
    EXPECT_EQ(run.summary.operatingSystem, "Debian GNU/Linux 12 (bookworm) 6.1.0-18-amd64");
    EXPECT_EQ(run.summary.processor, "AMD Ryzen 7 5800X");
    EXPECT_EQ(run.summary.logicalProcessors, 16);
    EXPECT_EQ(run.summary.memoryMiB, 31998);
    EXPECT_EQ(run.summary.freeDiskMiB, 400000);
    EXPECT_EQ(run.summary.displayAdapter, "Navi 21 [Radeon RX 6800]");
}

// A process that may use less than the host has (a container, a CI runner, taskset) and a
// machine with two kinds of cores: the requirements judge what can be used and say why, and
// information records show the figures that differ.
TEST(SystemInterpretation, UsableShareAndCoreKindsWithTheirTexts)
{
    MachineResults results = DesktopResults();
    // The host has 15 logical processors and the process may use 2. The requirement is judged on
    // the usable figure, and the host's figure stays visible in its description.
    results["cpu.cores.logical"] = "15";
    results["cpu.cores.allowed"] = "2";
    results["cpu.cores.usable"] = "2";
    results["cpu.cores.performance"] = "6";
    results["cpu.cores.efficiency"] = "8";
    results["memory.physical.total.mib"] = "24099";
    // The limit and the usable memory are separate results. Here both are 4096, well below the
    // 24099 the machine has, so the limit is what gets judged.
    results["memory.limit.mib"] = "4096";
    results["memory.usable.mib"] = "4096";
    const Interpretation run(results);
    // Compared with the plain desktop this list has four more records: usable processors,
    // performance cores, efficiency cores and usable memory, each placed after the figure it
    // qualifies.
    EXPECT_EQ(Tags(run.information),
              (std::vector<std::string>{"OperatingSystem", "Processor", "LogicalProcessors", "UsableProcessors",
                                        "PhysicalCores", "PerformanceCores", "EfficiencyCores", "ProcessorFrequency",
                                        "ProcessorFeatures", "PhysicalCoreRequirement", "PhysicalMemory", "UsableMemory", "AvailableMemory",
                                        "SwapSpace", "HomeDiskSpace", "WorkingDiskSpace", "StorageKindRequirement",
                                        "DisplayAdapters", "DisplayAdapter0", "Monitor0", "VideoMemoryRequirement", "VulkanLoaderVersion",
                                        "VulkanRequirement", "FirmwareRequirement", "PartitionStyleRequirement",
                                        "SecureBootRequirement", "TpmRequirement", "VirtualizationRequirement"}));
    struct Row
    {
        const char* tag;
        const char* value;
        const char* description;
        ETestResult verdict;
    };
    // Both requirements sit exactly on their minimum: 2 processors against 2 and 4, 4096 MiB
    // against 4096 and 8192. A minimum is met by equality, so they come out below recommended and
    // not failed.
    const Row rows[] = {
        {"UsableProcessors", "2", "of 15 logical processors", TestNotEvaluated},
        {"PerformanceCores", "6", "physical cores", TestNotEvaluated},
        {"EfficiencyCores", "8", "physical cores", TestNotEvaluated},
        {"UsableMemory", "4096", "MiB of 24099 MiB", TestNotEvaluated},
        {"CoreRequirement", "2", "minimum 2, recommended 4 logical processors; 2 usable of 15 logical processors",
         TestBelowRecommended},
        {"MemoryRequirement", "4096", "minimum 4096 MiB, recommended 8192 MiB; limit 4096 MiB of 24099 MiB",
         TestBelowRecommended},
    };
    for (const Row& row : rows)
    {
        Information* record = run.Find(row.tag);
        ASSERT_NE(record, nullptr) << row.tag;
        EXPECT_EQ(record->GetValueString(), row.value) << row.tag;
        EXPECT_EQ(record->GetDescriptionString(), row.description) << row.tag;
        EXPECT_EQ(record->GetTestResult(), row.verdict) << row.tag;
    }
    EXPECT_EQ(run.summary.logicalProcessors, 15) << "the saved summary keeps the host's figures";
    EXPECT_EQ(run.summary.memoryMiB, 24099);

    // Usable figures equal to the host's add no record and change no text.
    MachineResults whole = DesktopResults();
    // A usable figure is stored here but equals the host's, which is the ordinary case of an
    // unrestricted process. The comparison with a run that has no usable figures at all shows that
    // it adds nothing.
    whole["cpu.cores.usable"] = whole["cpu.cores.logical"];
    whole["memory.usable.mib"] = whole["memory.physical.total.mib"];
    const Interpretation same(whole);
    const Interpretation plain(DesktopResults());
    EXPECT_EQ(Tags(same.information), Tags(plain.information));
    EXPECT_EQ(FindRecord(same.requirements, "CoreRequirement")->GetDescriptionString(),
              "minimum 2, recommended 4 logical processors");
    EXPECT_EQ(FindRecord(same.requirements, "MemoryRequirement")->GetDescriptionString(),
              "minimum 4096 MiB, recommended 8192 MiB");
}

TEST(SystemInterpretation, VerdictsAtTheThresholds)
{
    using Change = std::function<void(MachineResults&)>;
    // The returned function captures by value, because it runs after this lambda has returned and
    // its parameters are gone. The copied pointers stay valid since the callers pass string
    // literals.
    const auto set = [](const char* key, const char* value) -> Change {
        return [=](MachineResults& results) { results[key] = value; };
    };
    const auto erase = [](const char* key) -> Change { return [=](MachineResults& results) { results.erase(key); }; };
    // A row changes one aspect of the desktop and names the one record to look at. A function does
    // the change, so that a row can alter several keys or remove one.
    struct Row
    {
        const char* what;
        Change change;
        const char* tag;
        ETestResult verdict;
        // With nullptr the value text is not compared; the operating system rows use this, as
        // their text repeats the system's name.
        const char* value;
    };
    // The limits follow from adding 512 to the measured memory: 3584 + 512 = 4096 meets the
    // minimum while 3583 gives 4095, and 7680 + 512 = 8192 meets the recommendation. A usable
    // figure below the machine's memory gets no such addition: 3700 fails, though 4212 would have
    // met the minimum. Versions compare the major number first, so the desktop's 6.1 passes
    // against 4.19 and 4.18 fails on the minor. Without a home figure the working directory's 1000
    // MiB is judged against 2048.
    const Row rows[] = {
        // memory, judged with the 512 MiB tolerance
        {"memory far too small", set("memory.physical.total.mib", "3583"), "MemoryRequirement", TestFailed, "3583"},
        {"memory at the minimum", set("memory.physical.total.mib", "3584"), "MemoryRequirement", TestBelowRecommended, "3584"},
        {"memory just short", set("memory.physical.total.mib", "7679"), "MemoryRequirement", TestBelowRecommended, "7679"},
        {"8 GiB as the kernel reports it", set("memory.physical.total.mib", "7680"), "MemoryRequirement", TestPassed, "7680"},
        {"memory unknown", erase("memory.physical.total.mib"), "MemoryRequirement", TestNotEvaluated, "unknown"},
        // processors
        {"one processor", set("cpu.cores.logical", "1"), "CoreRequirement", TestFailed, "1"},
        {"two processors", set("cpu.cores.logical", "2"), "CoreRequirement", TestBelowRecommended, "2"},
        {"four processors", set("cpu.cores.logical", "4"), "CoreRequirement", TestPassed, "4"},
        {"processors unknown", erase("cpu.cores.logical"), "CoreRequirement", TestNotEvaluated, "unknown"},
        // what the process can use, where the module stored it
        {"a cpuset of one", set("cpu.cores.usable", "1"), "CoreRequirement", TestFailed, "1"},
        {"a quota of three", set("cpu.cores.usable", "3"), "CoreRequirement", TestBelowRecommended, "3"},
        {"usable without the host's figure", [&](MachineResults& r) { r.erase("cpu.cores.logical"); r["cpu.cores.usable"] = "4"; },
         "CoreRequirement", TestPassed, "4"},
        {"a cgroup limit gets no tolerance", set("memory.usable.mib", "3700"), "MemoryRequirement", TestFailed, "3700"},
        {"a cgroup limit at the minimum", set("memory.usable.mib", "4096"), "MemoryRequirement", TestBelowRecommended,
         "4096"},
        {"no limit below the machine's memory: the tolerance stays",
         [&](MachineResults& r) { r["memory.physical.total.mib"] = "3584"; r["memory.usable.mib"] = "3584"; },
         "MemoryRequirement", TestBelowRecommended, "3584"},
        // disk space of the home directory
        {"disk nearly full", set("storage.home.free.mib", "2047"), "DiskSpaceRequirement", TestFailed, "2047"},
        {"disk at the minimum", set("storage.home.free.mib", "2048"), "DiskSpaceRequirement", TestBelowRecommended, "2048"},
        {"disk at the recommendation", set("storage.home.free.mib", "10240"), "DiskSpaceRequirement", TestPassed, "10240"},
        {"no home: the working directory counts", erase("storage.home.free.mib"), "DiskSpaceRequirement", TestFailed, "1000"},
        // operating system version
        {"kernel too old", [&](MachineResults& r) { r["os.version.major"] = "4"; r["os.version.minor"] = "18"; },
         "OsRequirement", TestFailed, nullptr},
        {"kernel at the minimum", [&](MachineResults& r) { r["os.version.major"] = "4"; r["os.version.minor"] = "19"; },
         "OsRequirement", TestPassed, nullptr},
        {"kernel 3.x", set("os.version.major", "3"), "OsRequirement", TestFailed, nullptr},
        {"version unknown", erase("os.version.major"), "OsRequirement", TestNotEvaluated, nullptr},
        {"Windows 10", [&](MachineResults& r) { r["os.family"] = "windows"; r["os.version.major"] = "10"; r["os.version.minor"] = "0"; },
         "OsRequirement", TestPassed, nullptr},
        {"Windows 8.1", [&](MachineResults& r) { r["os.family"] = "windows"; r["os.version.major"] = "6"; r["os.version.minor"] = "3"; },
         "OsRequirement", TestFailed, nullptr},
        // processor features
        {"a recommended feature missing", set("cpu.feature.avx2", "false"), "ProcessorFeatureRequirement",
         TestBelowRecommended, "missing: avx2"},
        {"a required feature missing", set("cpu.feature.sse4_2", "false"), "ProcessorFeatureRequirement", TestFailed,
         "missing: sse4_2"},
        {"a feature not stored counts as missing", erase("cpu.feature.fma"), "ProcessorFeatureRequirement",
         TestBelowRecommended, "missing: fma"},
        {"features unknown", erase("cpu.features"), "ProcessorFeatureRequirement", TestNotEvaluated, "unknown"},
        // display adapters and their memory
        // Without an adapter the best one has 0 MiB: the video memory level fails, never vanishes.
        {"no display adapter", set("gpu.count", "0"), "VideoMemoryRequirement", TestFailed, "0"},
        {"video memory small", set("gpu0.memory.mib", "511"), "VideoMemoryRequirement", TestFailed, "511"},
        {"video memory unknown", erase("gpu0.memory.mib"), "VideoMemoryRequirement", TestNotEvaluated, "unknown"},
    };
    // The built-in thresholds ask no video memory (as they ask no adapter at the minimum); these
    // rows judge a minimum of 512 MiB.
    Thresholds judged;
    // Without these levels the record would be information, and the lookup below, which searches
    // the requirements alone, would not find it.
    judged.minimumVideoMemoryMiB = 512;
    // The desktop's 16368 MiB lie above this level, so video memory does not disturb the overall
    // verdict in the rows about other subjects.
    judged.recommendedVideoMemoryMiB = 2048;
    for (const Row& row : rows)
    {
        MachineResults results = DesktopResults();
        row.change(results);
        Interpretation run(results, judged);
        Information* record = FindRecord(run.requirements, row.tag);
        ASSERT_NE(record, nullptr) << row.what;
        EXPECT_EQ(record->GetTestResult(), row.verdict) << row.what;
        if (row.value != nullptr)
        {
            EXPECT_EQ(record->GetValueString(), row.value) << row.what;
        }
        // The other requirements pass or, without an adapter, do no worse than the row's own. The
        // row's verdict is thus the worst one and becomes the summary's. A requirement that could
        // not be evaluated does not count, which leaves the pass of the rest.
        const ETestResult overall = row.verdict == TestNotEvaluated ? TestPassed : row.verdict;
        EXPECT_EQ(run.summary.verdict, overall) << row.what;
    }

    // No adapter against a recommended video memory level alone: both below recommended.
    MachineResults results = DesktopResults();
    // No adapter was counted, which is a measurement and not a gap. Its 0 MiB meets the default
    // minimum of 0 and misses the 2048 recommended. The adapter count does the same against its
    // own levels, so both records show "0", one as a count and one as MiB.
    results["gpu.count"] = "0";
    Thresholds recommendedOnly;
    recommendedOnly.recommendedVideoMemoryMiB = 2048;
    Interpretation run(results, recommendedOnly);
    for (const char* tag : {"DisplayAdapterRequirement", "VideoMemoryRequirement"})
    {
        Information* record = FindRecord(run.requirements, tag);
        ASSERT_NE(record, nullptr) << tag;
        EXPECT_EQ(record->GetTestResult(), TestBelowRecommended) << tag;
        EXPECT_EQ(record->GetValueString(), "0") << tag;
    }
}

TEST(SystemInterpretation, GraphicsAndPlatformSecurityAgainstRaisedThresholds)
{
    // What an operating system upgrade and a 2027 game ask; by default nothing is asked.
    Thresholds raised;
    // The variants below are copies of this object, so its levels have to be complete before the
    // first copy is taken.
    raised.minimumVulkanVersion = "1.3";
    raised.recommendedVulkanVersion = "1.4";
    raised.minimumDirect3DLevel = "12_0";
    raised.recommendedDirect3DLevel = "12_1";
    raised.requireUefi = true;
    // The choices are numbers in rising strictness: 1 is met by a machine that could use Secure
    // Boot, 2 by one where it is switched on.
    raised.requiredSecureBoot = 1;  // capable
    raised.requiredTpm = 2;  // 2.0
    raised.minimumVideoMemoryMiB = 512;
    raised.recommendedVideoMemoryMiB = 8192;
    // Differs from the raised levels in one setting, like the other copies that follow. Two rows
    // with the same machine and different thresholds then show the effect of that setting alone.
    Thresholds enabled = raised;
    enabled.requiredSecureBoot = 2;  // enabled
    Thresholds shared = raised;
    shared.countSharedVideoMemory = true;
    Thresholds either = raised;
    either.eitherGraphicsApi = true;
    Thresholds tpm12 = raised;
    tpm12.requiredTpm = 1;  // 1.2
    // Starts from the defaults and not from the raised levels, so that physical cores are the one
    // thing added.
    Thresholds sixCores;  // "4 cores, 6 recommended"
    sixCores.minimumPhysicalCores = 4;
    sixCores.recommendedPhysicalCores = 6;

    using Results = ResultChanges;
    // Two of the four entries are empty, which makes ExpectVerdicts remove the desktop's Secure
    // Boot state and TPM version. A BIOS machine without a TPM would not have them.
    const Results bios = {{"firmware.type", "bios"}, {"firmware.secureboot", ""}, {"tpm.present", "false"}, {"tpm.version", ""}};
    // The system family decides whether a Direct3D record is made at all, so the Direct3D rows
    // build on this change. Copies of it get further entries where a row needs a device or a
    // level.
    const Results windows = {{"os.family", "windows"}, {"os.version.major", "10"}, {"os.version.minor", "0"}};
    const Thresholds defaults;
    // With either API allowed, both records take the better verdict but keep their own value.
    // Vulkan 1.2.198 fails against 1.3, Direct3D 12_1 passes, so the Vulkan record passes and
    // still shows 1.2.198. Shared memory is added for an integrated adapter: 128 + 16000 = 16128
    // and 512 + 16000 = 16512 reach the recommended 8192. An adapter with 4096 of its own is taken
    // as discrete and stays below recommended, while 2048 + 8192 = 10240 counts because Vulkan
    // calls that adapter integrated.
    const VerdictRow rows[] = {
        // by default nothing is required: the measured value is information, not a pass
        {"a BIOS machine by default", bios, &defaults, "FirmwareRequirement", TestNotEvaluated, "bios"},
        {"a BIOS machine by default, Secure Boot", bios, &defaults, "SecureBootRequirement", TestNotEvaluated, "not supported"},
        {"a BIOS machine by default, TPM", bios, &defaults, "TpmRequirement", TestNotEvaluated, "none"},
        // physical cores: the desktop has 8 on 16 logical processors; by default nothing is asked
        {"physical cores by default", {}, &defaults, "PhysicalCoreRequirement", TestNotEvaluated, "8"},
        {"8 physical cores against 4 and 6", {}, &sixCores, "PhysicalCoreRequirement", TestPassed, "8"},
        {"5 physical cores", {{"cpu.cores.physical", "5"}}, &sixCores, "PhysicalCoreRequirement", TestBelowRecommended, "5"},
        {"3 physical cores on 16 logical processors", {{"cpu.cores.physical", "3"}}, &sixCores, "PhysicalCoreRequirement",
         TestFailed, "3"},
        {"physical cores not measured", {{"cpu.cores.physical", ""}}, &sixCores, "PhysicalCoreRequirement",
         TestNotEvaluated, "unknown"},
        {"a BIOS machine for an upgrade", bios, &raised, "FirmwareRequirement", TestFailed, "bios"},
        {"no Secure Boot without UEFI", bios, &raised, "SecureBootRequirement", TestFailed, "not supported"},
        {"no TPM", bios, &raised, "TpmRequirement", TestFailed, "none"},
        {"UEFI with Secure Boot and TPM 2.0", {}, &enabled, "SecureBootRequirement", TestPassed, "enabled"},
        {"Secure Boot off is capable", {{"firmware.secureboot", "false"}}, &raised, "SecureBootRequirement", TestPassed, "off"},
        {"Secure Boot off, enabled asked", {{"firmware.secureboot", "false"}}, &enabled, "SecureBootRequirement", TestFailed, "off"},
        {"Secure Boot unreadable, capable asked", {{"firmware.secureboot", ""}}, &raised, "SecureBootRequirement", TestPassed, "capable"},
        {"Secure Boot unreadable, enabled asked", {{"firmware.secureboot", ""}}, &enabled, "SecureBootRequirement", TestNotEvaluated, "unknown"},
        {"firmware unknown", {{"firmware.type", ""}, {"firmware.secureboot", ""}}, &raised, "FirmwareRequirement", TestNotEvaluated, "unknown"},
        {"TPM 1.2 for 2.0", {{"tpm.version", "1.2"}}, &raised, "TpmRequirement", TestFailed, "1.2"},
        {"TPM 1.1 for 1.2", {{"tpm.version", "1.1"}}, &tpm12, "TpmRequirement", TestFailed, "1.1"},
        {"TPM 1.2 for 1.2", {{"tpm.version", "1.2"}}, &tpm12, "TpmRequirement", TestPassed, "1.2"},
        {"TPM of unknown version", {{"tpm.version", ""}}, &raised, "TpmRequirement", TestNotEvaluated, "unknown"},
        {"TPM unknown", {{"tpm.present", ""}, {"tpm.version", ""}}, &defaults, "TpmRequirement", TestNotEvaluated, "unknown"},
        {"TPM unknown, 2.0 asked", {{"tpm.present", ""}, {"tpm.version", ""}}, &raised, "TpmRequirement", TestNotEvaluated, "unknown"},
        // Direct3D, Windows only: the best adapter's level
        {"Direct3D 11_1 as Wine shows", [&] { Results r = windows; r.push_back({"gpu0.direct3d.level", "11_1"}); return r; }(),
         &raised, "Direct3DRequirement", TestFailed, "11_1"},
        {"Direct3D 12_1", [&] { Results r = windows; r.push_back({"gpu0.direct3d.level", "12_1"}); return r; }(),
         &raised, "Direct3DRequirement", TestPassed, "12_1"},
        {"Direct3D not probed", windows, &raised, "Direct3DRequirement", TestNotEvaluated, "unknown"},
        // "Vulkan 1.3 or Direct3D 12_0": the better of the two verdicts stands for both
        {"Vulkan short, Direct3D enough, either",
         [&] { Results r = windows; r.push_back({"gpu0.direct3d.level", "12_1"}); r.push_back({"vulkan.device.count", "1"}); r.push_back({"vulkan0.version", "1.2.198"}); r.push_back({"vulkan0.type", "discrete"}); r.push_back({"vulkan0.name", "GPU"}); return r; }(),
         &either, "VulkanRequirement", TestPassed, "1.2.198 on GPU"},
        {"Vulkan short, Direct3D enough, both asked",
         [&] { Results r = windows; r.push_back({"gpu0.direct3d.level", "12_1"}); r.push_back({"vulkan.device.count", "1"}); r.push_back({"vulkan0.version", "1.2.198"}); r.push_back({"vulkan0.type", "discrete"}); r.push_back({"vulkan0.name", "GPU"}); return r; }(),
         &raised, "VulkanRequirement", TestFailed, "1.2.198 on GPU"},
        {"Direct3D short, Vulkan below recommended, either",
         [&] { Results r = windows; r.push_back({"gpu0.direct3d.level", "11_1"}); r.push_back({"vulkan.device.count", "1"}); r.push_back({"vulkan0.version", "1.3.250"}); r.push_back({"vulkan0.type", "integrated"}); return r; }(),
         &either, "Direct3DRequirement", TestBelowRecommended, "11_1"},
        {"either, Direct3D not probed: Vulkan judged alone", windows, &either, "Direct3DRequirement", TestNotEvaluated, "unknown"},
        // video memory: an integrated adapter's shared memory only where allowed
        {"integrated, shared not counted", {{"gpu0.memory.mib", "128"}, {"gpu0.memory.shared.mib", "16000"}}, &raised,
         "VideoMemoryRequirement", TestFailed, "128"},
        {"integrated, shared counted", {{"gpu0.memory.mib", "128"}, {"gpu0.memory.shared.mib", "16000"}}, &shared,
         "VideoMemoryRequirement", TestPassed, "16128"},
        {"an APU's 512 MiB carve-out, shared counted", {{"gpu0.memory.mib", "512"}, {"gpu0.memory.shared.mib", "16000"}},
         &shared, "VideoMemoryRequirement", TestPassed, "16512"},
        {"discrete, shared never counted", {{"gpu0.memory.mib", "4096"}, {"gpu0.memory.shared.mib", "16000"}}, &shared,
         "VideoMemoryRequirement", TestBelowRecommended, "4096"},
        {"integrated as Vulkan says",
         {{"gpu0.memory.mib", "2048"}, {"gpu0.memory.shared.mib", "8192"}, {"gpu0.vulkan.type", "integrated"}}, &shared,
         "VideoMemoryRequirement", TestPassed, "10240"},
        {"the best of two adapters", {{"gpu.count", "2"}, {"gpu0.memory.mib", "1024"}, {"gpu1.memory.mib", "12288"}},
         &raised, "VideoMemoryRequirement", TestPassed, "12288"},
    };
    // The default rows work through the same helper because it looks in both record lists.
    ExpectVerdicts(DesktopResults(), rows);
    // The base machine is a Linux desktop, so there is no requirement to judge, not even an
    // unjudged one.
    EXPECT_EQ(FindRecord(Interpretation(DesktopResults()).requirements, "Direct3DRequirement"), nullptr)
        << "Direct3D is judged on Windows only";
}

namespace
{
// The desktop with its disk kinds, partition style, virtualization and install path measured.
MachineResults DesktopWithStorageAndVirtualization()
{
    MachineResults results = DesktopResults();
    results["storage.home.kind"] = "nvme";
    // Differs from the home directory's kind on purpose: a record that took the wrong directory
    // would show "memory" where "nvme" is expected.
    results["storage.working.kind"] = "memory";
    results["storage.system.partitions"] = "gpt";
    results["system.virtual.machine"] = "none";
    results["system.container"] = "none";
    // What the processor supports and what can be used are two results. They differ when the
    // firmware has switched virtualization off or when a guest offers it nested, and later tests
    // set them apart.
    results["cpu.virtualization.supported"] = "true";
    results["cpu.virtualization.usable"] = "true";
    return results;
}
}  // namespace

// With their default thresholds the new questions require nothing: they are information, and the
// requirements and the verdict stay as they were.
TEST(SystemInterpretation, StorageKindPartitionsAndVirtualizationInformByDefault)
{
    // The plain desktop serves as the yardstick, so the checks on requirements and verdict hold no
    // list of their own and do not change when a default requirement is added.
    const Interpretation before(DesktopResults());
    const Interpretation run(DesktopWithStorageAndVirtualization());
    EXPECT_EQ(Tags(run.requirements), Tags(before.requirements));
    EXPECT_EQ(run.summary.verdict, before.summary.verdict);
    struct Row
    {
        const char* tag;
        const char* value;
        const char* description;
    };
    // A measured "none" is shown as a record, here for the virtual machine and the container. The
    // storage requirement shows the home directory's disk, not the working directory's.
    const Row rows[] = {
        {"HomeDiskKind", "nvme", "/home/user"},
        {"WorkingDiskKind", "memory", "/tmp/work"},
        {"StorageKindRequirement", "nvme", "not required"},
        {"PartitionStyleRequirement", "gpt", "not required"},
        {"VirtualMachine", "none", ""},
        {"Container", "none", ""},
        {"VirtualizationRequirement", "usable", "not required"},
    };
    for (const Row& row : rows)
    {
        // Looks among the information alone, so a record that turned into a requirement fails this
        // test even when its texts are right.
        Information* record = FindRecord(run.information, row.tag);
        ASSERT_NE(record, nullptr) << row.tag;
        EXPECT_EQ(record->GetValueString(), row.value) << row.tag;
        EXPECT_EQ(record->GetDescriptionString(), row.description) << row.tag;
    }
    // Not measured: the records of what requires nothing say "unknown"; a measurement's own
    // information record is left out.
    for (const char* tag : {"StorageKindRequirement", "PartitionStyleRequirement", "VirtualizationRequirement"})
    {
        Information* record = FindRecord(before.information, tag);
        ASSERT_NE(record, nullptr) << tag;
        EXPECT_EQ(record->GetValueString(), "unknown") << tag;
    }
    // These records exist to show a measurement, so without one there is nothing to show. The
    // requirement records above stay and say "unknown", which tells a reader that the question
    // exists.
    for (const char* tag : {"HomeDiskKind", "VirtualMachine", "Container"})
        EXPECT_EQ(FindRecord(before.information, tag), nullptr) << tag;
}

TEST(SystemInterpretation, StorageKindPartitionsAndVirtualizationAgainstRaisedThresholds)
{
    Thresholds ssd;
    // Storage kinds are numbered in rising order: 1 asks for at least an SSD and 2 for an NVMe
    // disk. An NVMe disk therefore meets 1, while an SSD does not meet 2.
    ssd.requiredStorageKind = 1;
    Thresholds nvme;
    nvme.requiredStorageKind = 2;
    Thresholds stray;
    // Even the desktop's NVMe disk is not judged against such a number: the record becomes
    // unevaluated with the value "unknown", neither a pass nor a failure.
    stray.requiredStorageKind = 7;  // a number no choice has, as a registry may hold
    Thresholds install = ssd;
    // Setting a path moves both storage questions, the disk kind and the free space, from the home
    // directory to this path.
    install.installPath = "/opt/games/new";
    Thresholds gpt;
    gpt.requireGpt = true;
    Thresholds virtualization;
    virtualization.requireHardwareVirtualization = true;
    Thresholds noGuest;
    noGuest.allowVirtualMachine = false;
    // Starts from the virtualization demand and adds the refusal of guests, so a machine must meet
    // both to pass.
    Thresholds both = virtualization;
    both.allowVirtualMachine = false;

    // The home directory has an NVMe disk and 400000 MiB free, so it would pass both questions.
    // The HDD and the 1500 MiB here fail them, which shows which path was judged.
    const ResultChanges installed = {{"storage.install.path", "/opt/games/new"}, {"storage.install.free.mib", "1500"},
                               {"storage.install.total.mib", "50000"}, {"storage.install.kind", "hdd"}};
    // Network, virtual and memory-backed storage are kinds of their own, and the first two are
    // tested here as not being an SSD. For virtualization the usable flag decides and not the
    // supported one: nested KVM passes with "supported" false. A refused guest fails even where
    // virtualization is usable. An unknown guest state matters just where guests are refused, and
    // there it leaves the record unevaluated instead of passing it.
    const VerdictRow rows[] = {
        // the disk kind where the program goes: an SSD or an NVMe disk
        {"an NVMe disk for ssd", {}, &ssd, "StorageKindRequirement", TestPassed, "nvme"},
        {"an SSD for ssd", {{"storage.home.kind", "ssd"}}, &ssd, "StorageKindRequirement", TestPassed, "ssd"},
        {"an HDD for ssd", {{"storage.home.kind", "hdd"}}, &ssd, "StorageKindRequirement", TestFailed, "hdd"},
        {"a network home for ssd", {{"storage.home.kind", "network"}}, &ssd, "StorageKindRequirement", TestFailed, "network"},
        {"a virtual disk for ssd", {{"storage.home.kind", "virtual"}}, &ssd, "StorageKindRequirement", TestFailed, "virtual"},
        {"an SSD for nvme", {{"storage.home.kind", "ssd"}}, &nvme, "StorageKindRequirement", TestFailed, "ssd"},
        {"kind unknown", {{"storage.home.kind", ""}}, &ssd, "StorageKindRequirement", TestNotEvaluated, "unknown"},
        {"a kind no choice names", {}, &stray, "StorageKindRequirement", TestNotEvaluated, "unknown"},
        // the install path, when set, is judged instead of the home directory
        {"the install path's HDD", installed, &install, "StorageKindRequirement", TestFailed, "hdd"},
        {"the install path's free space", installed, &install, "DiskSpaceRequirement", TestFailed, "1500"},
        {"the install path not measured: the home does not stand in", {}, &install, "DiskSpaceRequirement",
         TestNotEvaluated, "unknown"},
        {"the install path's kind not measured", {}, &install, "StorageKindRequirement", TestNotEvaluated, "unknown"},
        // the system disk's partition table
        {"GPT", {}, &gpt, "PartitionStyleRequirement", TestPassed, "gpt"},
        {"MBR for GPT", {{"storage.system.partitions", "mbr"}}, &gpt, "PartitionStyleRequirement", TestFailed, "mbr"},
        {"no table for GPT", {{"storage.system.partitions", "none"}}, &gpt, "PartitionStyleRequirement", TestFailed, "none"},
        {"style unknown", {{"storage.system.partitions", ""}}, &gpt, "PartitionStyleRequirement", TestNotEvaluated, "unknown"},
        // hardware virtualization and virtual machine guests
        {"usable", {}, &virtualization, "VirtualizationRequirement", TestPassed, "usable"},
        {"disabled in the firmware", {{"cpu.virtualization.usable", "false"}}, &virtualization, "VirtualizationRequirement",
         TestFailed, "not usable"},
        {"usable in a guest with nested KVM", {{"cpu.virtualization.supported", "false"}, {"system.virtual.machine", "kvm"}},
         &virtualization, "VirtualizationRequirement", TestPassed, "usable, virtual machine: kvm"},
        {"usable unknown", {{"cpu.virtualization.usable", ""}}, &virtualization, "VirtualizationRequirement",
         TestNotEvaluated, "unknown"},
        {"a guest refused", {{"system.virtual.machine", "vmware"}}, &noGuest, "VirtualizationRequirement", TestFailed,
         "usable, virtual machine: vmware"},
        {"no guest", {}, &noGuest, "VirtualizationRequirement", TestPassed, "usable"},
        {"guest unknown, guests refused", {{"system.virtual.machine", ""}}, &noGuest, "VirtualizationRequirement",
         TestNotEvaluated, "unknown"},
        {"guest unknown, only usable asked", {{"system.virtual.machine", ""}}, &virtualization, "VirtualizationRequirement",
         TestPassed, "usable"},
        {"usable guest refused", {{"system.virtual.machine", "hyperv"}}, &both, "VirtualizationRequirement", TestFailed,
         "usable, virtual machine: hyperv"},
    };
    ExpectVerdicts(DesktopWithStorageAndVirtualization(), rows);

    // What was judged against what, in the description.
    MachineResults disabled = DesktopWithStorageAndVirtualization();
    // The processor still reports support, so the description can tell the two apart and point to
    // the firmware as the likely place to look.
    disabled["cpu.virtualization.usable"] = "false";
    // The temporary Interpretation, and with it the record, lives until the end of this full
    // expression. The text has to be compared inside it; a record pointer kept for later would
    // dangle.
    EXPECT_EQ(FindRecord(Interpretation(disabled, both).requirements, "VirtualizationRequirement")->GetDescriptionString(),
              "required: hardware virtualization, no virtual machine; supported by the processor but not usable "
              "(disabled in the firmware?)");
    MachineResults withInstall = DesktopWithStorageAndVirtualization();
    // Stores the entries directly, as none of them is empty and so none asks for a key to be
    // removed.
    for (const auto& [key, value] : installed)
        withInstall[key] = value;
    const Interpretation installRun(withInstall, install);
    // The description names the path that was judged, which is how a reader sees that the home
    // directory was not used.
    EXPECT_EQ(FindRecord(installRun.requirements, "StorageKindRequirement")->GetDescriptionString(),
              "required: ssd in /opt/games/new");
    EXPECT_EQ(FindRecord(installRun.requirements, "DiskSpaceRequirement")->GetDescriptionString(),
              "minimum 2048 MiB, recommended 10240 MiB free in /opt/games/new");
    // The install path's measurements also have information records of their own, besides the
    // requirements judged on them.
    EXPECT_EQ(FindRecord(installRun.information, "InstallDiskSpace")->GetValueString(), "1500");
    EXPECT_EQ(FindRecord(installRun.information, "InstallDiskKind")->GetValueString(), "hdd");
    // The partition style follows the firmware, its neighbour.
    Thresholds upgrade = gpt;
    // Both demands are needed here: with one of them alone, the two records would lie in different
    // lists and could not be neighbours.
    upgrade.requireUefi = true;
    // Tags returns the names as strings of its own, so they stay usable after the temporary
    // Interpretation is gone.
    const std::vector<std::string> tags = Tags(Interpretation(DesktopWithStorageAndVirtualization(), upgrade).requirements);
    const auto firmware = std::find(tags.begin(), tags.end(), "FirmwareRequirement");
    ASSERT_NE(firmware, tags.end());
    // The firmware record could be the last one; this check comes before the next element is read.
    ASSERT_NE(firmware + 1, tags.end());
    EXPECT_EQ(*(firmware + 1), "PartitionStyleRequirement");
}

TEST(SystemInterpretation, RequirementsLeftOutWhereTheyDoNotApply)
{
    struct Row
    {
        const char* what;
        // Removal has its own list here, so the entries in "set" are stored as they are, with no
        // special meaning for an empty text.
        std::vector<std::string> erased;
        std::vector<std::pair<std::string, std::string>> set;
        const char* absent;
    };
    // A display count that was not measured gives no requirement. That differs from a measured
    // count of 0, for which VerdictsAtTheThresholds expects a record below recommended.
    const Row rows[] = {
        {"a system without thresholds", {}, {{"os.family", "haiku"}}, "OsRequirement"},
        {"a processor family without feature lists", {}, {{"cpu.architecture", "riscv64"}}, "ProcessorFeatureRequirement"},
        {"display not measured", {"gpu.count"}, {}, "DisplayAdapterRequirement"},
    };
    for (const Row& row : rows)
    {
        MachineResults results = DesktopResults();
        for (const std::string& key : row.erased)
            results.erase(key);
        for (const auto& [key, value] : row.set)
            results[key] = value;
        Interpretation run(results);
        // Checked among the requirements alone, the list whose records count for the verdict.
        EXPECT_EQ(FindRecord(run.requirements, row.absent), nullptr) << row.what;
    }

    Thresholds noFeatures;
    // The word "none" stands for an empty feature list. Both lists have to be emptied, since a
    // recommended feature alone would still be something to ask.
    noFeatures.requiredX86Features = "none";
    noFeatures.recommendedX86Features = "none";
    EXPECT_EQ(FindRecord(Interpretation(DesktopResults(), noFeatures).requirements, "ProcessorFeatureRequirement"), nullptr);
}

TEST(SystemInterpretation, AnEmptyDatabaseGivesOnlyUnjudgedRequirements)
{
    Interpretation run(MachineResults{});
    // The eight records here have levels that ask nothing by default. The measurements' own
    // records are missing, since there is no figure to show.
    EXPECT_EQ(Tags(run.information),
              (std::vector<std::string>{"PhysicalCoreRequirement", "StorageKindRequirement", "VulkanRequirement", "FirmwareRequirement",
                                        "PartitionStyleRequirement", "SecureBootRequirement", "TpmRequirement",
                                        "VirtualizationRequirement"}))
        << "what requires nothing is information";
    // Processors, memory and disk space are asked of any machine, so their records appear even
    // without a figure. The requirements on the system version, the processor features and the
    // display adapters need to know the family, the architecture or the adapter count first and
    // are left out.
    EXPECT_EQ(Tags(run.requirements),
              (std::vector<std::string>{"CoreRequirement", "MemoryRequirement", "DiskSpaceRequirement"}));
    for (const auto* records : {&run.requirements, &run.information})
    for (Information* record : *records)
    {
        EXPECT_EQ(record->GetTestResult(), TestNotEvaluated) << record->GetTagName();
        EXPECT_EQ(record->GetValueString(), "unknown") << record->GetTagName();
    }
    // The overall verdict starts from a pass and is lowered by records that were judged. A caller
    // who wants to know whether anything was measured has to look at the records.
    EXPECT_EQ(run.summary.verdict, TestPassed) << "nothing judged, nothing failed";
}

namespace
{
// A host database that counts values it then refuses to hand out.
class RefusingDatabase : public Detection::ResultDatabase
{
public:
    // The getters ignore the name and fail in two ways, this one with an index error and the other
    // two with a missing result. The interpreter has to withstand both exception types.
    std::string GetString(const char*, std::uint32_t index, ...) const override
    {
        throw Detection::ResultIndexOutOfBoundException(index);
    }
    std::uint32_t GetULong(const char*, std::uint32_t, ...) const override
    {
        throw Detection::ResultNotFoundException("refused");
    }
    bool GetBool(const char*, std::uint32_t, ...) const override { throw Detection::ResultNotFoundException("refused"); }
};
}  // namespace

TEST(SystemInterpretation, DatabaseExceptionsDoNotEscape)
{
    // Loaded with the full desktop, so the counts inherited from the base class report values that
    // the overridden getters then refuse. An empty database would not reach that path.
    RefusingDatabase database;
    Load(database, DesktopResults());
    RecordKeeper keeper;
    std::vector<Information*> requirements;
    std::vector<Information*> information;
    Summary summary;
    // Interpretation cannot be used here, as its constructor makes a database of its own. Catching
    // the library's exception adds its message to the test's failure.
    try
    {
        summary = InterpretSystem(database, Thresholds(), keeper, requirements, information);
    }
    catch (const Detection::Exception& e)
    {
        FAIL() << "escaped: " << e.GetErrorMsg();
    }
    // Only what requires nothing is information, and nothing was read for it.
    for (Information* record : information)
        EXPECT_EQ(record->GetValueString(), "unknown") << record->GetTagName();
    // A refused value is treated like one that was never measured, so it can neither pass nor fail
    // a machine.
    for (Information* record : requirements)
        EXPECT_EQ(record->GetTestResult(), TestNotEvaluated) << record->GetTagName();
}

TEST(SystemInterpretation, RecordsOfEarlierRunsStayValid)
{
    Detection::ResultDatabase database;
    Load(database, DesktopResults());
    // One keeper serves both runs and has to hold the records of the first while the second adds
    // its own.
    RecordKeeper keeper;
    std::vector<Information*> requirements;
    std::vector<Information*> information;
    InterpretSystem(database, Thresholds(), keeper, requirements, information);
    // The number of records in the first run is also the index at which the second run's records
    // begin.
    const std::size_t first = requirements.size();
    InterpretSystem(database, Thresholds(), keeper, requirements, information);
    // The lists are not cleared by InterpretSystem; a caller who wants the latest run alone must
    // start with empty ones. The assertion also guards the index used below.
    ASSERT_EQ(requirements.size(), 2 * first) << "a second run appends";
    // Reads through the pointers of the first run after the second has finished. This would go
    // wrong if the keeper had moved or reused its records.
    for (Information* record : requirements)
        EXPECT_EQ(record->GetTestResult(), TestPassed) << record->GetTagName();
    // The same requirement from two runs is two records at two addresses, so neither run has
    // overwritten the other.
    EXPECT_NE(requirements[0], requirements[first]);
}

// Every record describes itself: the host shows groups, units, numbers, levels and what a missed
// level lacks from these alone.
TEST(SystemInterpretation, EveryRecordDescribesWhatItShows)
{
    MachineResults results = DesktopResults();
    // The shortfall counts the tolerance in: 3000 + 512 = 3512, and 4096 - 3512 = 584. The number
    // shown in the record remains the measured 3000.
    results["memory.physical.total.mib"] = "3000";  // failed: 4096 - (3000 + 512 allowed) short
    // The minimum of 2048 is met, so the shortfall is measured to the next level that is not:
    // 10240 - 5000 = 5240.
    results["storage.home.free.mib"] = "5000";      // below recommended: 10240 - 5000 short
    // Version 4.9 is older than 4.19 because the minor numbers compare as numbers, 9 against 19.
    // Compared as text, "4.9" would come out as the newer one.
    results["os.version.major"] = "4";
    results["os.version.minor"] = "9";
    Thresholds thresholds;
    // The recommended version stays at its default, "none", which is why the row below expects the
    // recommended text to equal the minimum.
    thresholds.minimumVulkanVersion = "1.3";
    thresholds.requiredTpm = 2;  // 2.0
    Interpretation run(results, thresholds);

    for (const auto* records : {&run.information, &run.requirements})
        for (const Information* record : *records)
        {
            const RecordDescription* description = GetRecordDescription(*record);
            // Returns from the test when a description is missing. The table below relies on this
            // and dereferences descriptions without a check of its own.
            ASSERT_NE(description, nullptr) << record->GetTagName();
            EXPECT_FALSE(description->group.empty()) << record->GetTagName();
        }

    struct Row
    {
        const char* tag;
        const char* group;
        const char* unit;
        // Present where the value is a plain figure. Names, versions and feature lists have no
        // number, and a minimum such as "2.0" or "1.3" is likewise given as text without one.
        std::optional<double> number;
        const char* minimum;
        const char* recommended;
        std::optional<double> minimumNumber;
        // How much is missing to the lowest level not met; empty where the levels are met or the
        // value is no figure.
        std::optional<double> shortfall;
        // The setting that holds the minimum, with its "system." prefix. It is empty for
        // information, which has no level to set.
        const char* minimumParameter;
        // The measured value in a form fit for comparing, where the value shown to the user is a
        // sentence or a verdict: "4.9" for the system, the measured features for the processor.
        const char* valueText;
    };
    // Typed as an optional number so that the cells with and without a figure have one type.
    const std::optional<double> none;
    // The processor meets 16 against 2 and 4, so it has levels but no shortfall. The system
    // version is set by two parameters, major and minor, and the record names the major one. The
    // feature text keeps the order in which the machine reported the features, "avx fma avx2", and
    // not the order of the recommended list.
    const Row rows[] = {
        {"OperatingSystem", "system", "", none, "", "", none, none, "", ""},
        {"PhysicalMemory", "memory", "MiB", 3000, "", "", none, none, "", ""},
        {"ProcessorFrequency", "processor", "MHz", 4850, "", "", none, none, "", ""},
        {"LogicalProcessors", "processor", "", 16, "", "", none, none, "", ""},
        {"HomeDiskSpace", "storage", "MiB", 5000, "", "", none, none, "", ""},
        {"Monitor0", "graphics", "", none, "", "", none, none, "", ""},
        {"MemoryRequirement", "memory", "MiB", 3000, "4096", "8192", 4096, 584, "system.MinimumMemoryMiB", ""},
        {"DiskSpaceRequirement", "storage", "MiB", 5000, "2048", "10240", 2048, 5240, "system.MinimumFreeDiskMiB", ""},
        {"CoreRequirement", "processor", "", 16, "2", "4", 2, none, "system.MinimumLogicalProcessors", ""},
        {"ProcessorFeatureRequirement", "processor", "", none, "sse2 ssse3 sse4_1 sse4_2 popcnt", "avx avx2 fma", none,
         none, "system.RequiredX86Features", "sse2 ssse3 sse4_1 sse4_2 popcnt avx fma avx2"},
        {"OsRequirement", "system", "", none, "Linux 4.19", "", none, none, "system.MinimumLinuxMajor", "4.9"},
        // recommended "none" lies below the minimum: raised to it
        {"VulkanRequirement", "graphics", "", none, "1.3", "1.3", none, none, "system.MinimumVulkanVersion", ""},
        {"TpmRequirement", "security", "", none, "2.0", "", none, none, "system.RequiredTpm", "2.0"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.tag);
        const Information* record = run.Find(row.tag);
        ASSERT_NE(record, nullptr);
        const RecordDescription& description = *GetRecordDescription(*record);
        EXPECT_EQ(description.group, row.group);
        EXPECT_EQ(description.unit, row.unit);
        // Comparing the optionals checks two things at once: whether there is a number, and its
        // value where there is one.
        EXPECT_EQ(description.number, row.number);
        EXPECT_EQ(description.minimum, row.minimum);
        EXPECT_EQ(description.recommended, row.recommended);
        EXPECT_EQ(description.minimumNumber, row.minimumNumber);
        EXPECT_EQ(description.shortfall, row.shortfall);
        EXPECT_EQ(description.minimumParameter, row.minimumParameter);
        EXPECT_EQ(description.valueText, row.valueText);
    }
    EXPECT_EQ(GetRecordDescription(*run.Find("MemoryRequirement"))->recommendedParameter,
              "system.RecommendedMemoryMiB");
    EXPECT_EQ(GetRecordDescription(*run.Find("ProcessorFeatureRequirement"))->recommendedParameter,
              "system.RecommendedX86Features");
    // Free space moves between runs, counts do not.
    EXPECT_EQ(GetRecordDescription(*run.Find("DiskSpaceRequirement"))->variationPercent, 10);
    EXPECT_EQ(GetRecordDescription(*run.Find("MemoryRequirement"))->variationPercent, 0);
    EXPECT_EQ(GetRecordDescription(*run.Find("CoreRequirement"))->variationPercent, 0);
}

// The new requirements describe their levels and the parameter that sets each.
TEST(SystemInterpretation, StorageKindPartitionsAndVirtualizationDescribeThemselves)
{
    // The home directory's kind is still "nvme" here, so an "hdd" or an install path in a record
    // can come from the added keys alone.
    MachineResults results = DesktopWithStorageAndVirtualization();
    results["storage.install.path"] = "/opt/game";
    results["storage.install.free.mib"] = "7000";
    results["storage.install.kind"] = "hdd";
    Thresholds thresholds;
    thresholds.installPath = "/opt/game";
    thresholds.requiredStorageKind = 1;
    thresholds.requireGpt = true;
    thresholds.allowVirtualMachine = false;
    // Built before the next setting is changed, so this run sees the refusal of guests and not the
    // demand for virtualization. The constructor has finished interpreting by the time the
    // thresholds change, so reusing the object is harmless to this run.
    const Interpretation guestsRefused(results, thresholds);
    thresholds.requireHardwareVirtualization = true;
    const Interpretation run(results, thresholds);
    struct Row
    {
        // Names the interpretation to look in, which lets two rows ask for the same tag under
        // different thresholds.
        const Interpretation* run;
        const char* tag;
        const char* group;
        const char* unit;
        const char* minimum;
        const char* minimumParameter;
    };
    // The virtualization record stands for two settings. With both in force its minimum lists both
    // demands and the parameter named is the one for hardware virtualization; with guests refused
    // alone, the parameter is the one that allows them.
    const Row rows[] = {
        {&run, "InstallDiskSpace", "storage", "MiB", "", ""},
        {&run, "InstallDiskKind", "storage", "", "", ""},
        {&run, "VirtualMachine", "system", "", "", ""},
        {&run, "StorageKindRequirement", "storage", "", "ssd", "system.RequiredStorageKind"},
        {&run, "PartitionStyleRequirement", "storage", "", "gpt", "system.RequireGpt"},
        {&run, "VirtualizationRequirement", "processor", "", "hardware virtualization, no virtual machine",
         "system.RequireHardwareVirtualization"},
        {&guestsRefused, "VirtualizationRequirement", "processor", "", "no virtual machine", "system.AllowVirtualMachine"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.tag);
        const Information* record = row.run->Find(row.tag);
        ASSERT_NE(record, nullptr);
        const RecordDescription* description = GetRecordDescription(*record);
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(description->group, row.group);
        EXPECT_EQ(description->unit, row.unit);
        EXPECT_EQ(description->minimum, row.minimum);
        EXPECT_EQ(description->minimumParameter, row.minimumParameter);
    }
    // The figure of an information record is available as a number too, so a host need not parse
    // the text "7000".
    EXPECT_EQ(GetRecordDescription(*run.Find("InstallDiskSpace"))->number, 7000);
}

// A figure is converted once from its text to what a record holds: never its low bits, never a
// negative text read as a huge amount that would pass.
TEST(SystemInterpretation, FiguresAreReadOnceAndNeverWrap)
{
    // An empty optional means "no figure", which the callers treat as not measured; it is
    // different from a figure of 0.
    struct Row
    {
        const char* text;
        std::optional<std::uint32_t> figure;
    };
    // Figures above 2147483647 are held at that value: 4294967296 is 2^32 and would become 0 if
    // its low 32 bits were kept. Reading takes the leading digits and stops at the first other
    // character, so "12 MiB" gives 12. A text that does not begin with a digit gives nothing,
    // which covers the sign, the blank and the word.
    const Row rows[] = {
        {"0", 0u},          {"31998", 31998u},           {"2147483647", 2147483647u}, {"2147483648", 2147483647u},
        {"4294967296", 2147483647u}, {"99999999999999999999", 2147483647u}, {"12 MiB", 12u},
        {"-5", std::nullopt}, {"", std::nullopt},         {"max", std::nullopt},      {" 7", std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ParseCount(row.text), row.figure) << "'" << row.text << "'";

    MachineResults results = DesktopResults();
    // Read as an unsigned number this text would become about four billion and pass. It has to end
    // as unknown instead.
    results["memory.physical.total.mib"] = "-4096";
    Interpretation negative(results);
    EXPECT_EQ(negative.Find("MemoryRequirement")->GetTestResult(), TestNotEvaluated) << "not a pass";
    results["memory.physical.total.mib"] = "4294967296";  // 4 PiB: 2^32 MiB, whose low bits are 0
    Interpretation huge(results);
    // The capped figure is still far above the recommended 8192, so the comparison gives the right
    // verdict although the exact amount is lost.
    EXPECT_EQ(huge.Find("MemoryRequirement")->GetTestResult(), TestPassed);
    // The description holds the cap and not the original amount, so record, verdict and number
    // agree on one figure.
    EXPECT_EQ(GetRecordDescription(*huge.Find("MemoryRequirement"))->number, 2147483647.0);
}

// A minimum above its recommended level: the record judges with the recommended level raised to
// the minimum (the verdict rules ask the recommended level first and would pass what the minimum
// fails), says so in its description and carries a note naming the two settings.
TEST(SystemInterpretation, ContradictingLevelsAreJudgedWithTheMinimumAsBoth)
{
    using Set = std::function<void(Thresholds&)>;
    struct Row
    {
        const char* what;
        Set set;
        // One measurement is set after the common ones, which picks a value lying between the two
        // contradicting levels where the row wants to show the effect.
        const char* key;  // the measurement changed
        const char* value;
        const char* tag;
        ETestResult verdict;
        const char* description;
        const char* recommended;  // the level text described
        // An empty text means the levels agree. Otherwise the note quotes both settings as they
        // were set and the level used for judging.
        const char* note;
    };
    // In the first row 15 processors exceed the recommended 4 but miss the minimum of 16; with 16
    // as both levels the record fails. A recommended Vulkan version of "none" ranks below any
    // version, so it is raised as well. The patch number takes part in the comparison: 1.3.300 is
    // above 1.3, and a device with 1.3.250 fails against it. Equal levels are consistent, as in
    // the last row with 4 and 4, and leave neither a remark nor a note.
    const Row rows[] = {
        {"16 processors asked, 15 there", [](Thresholds& t) { t.minimumLogicalProcessors = 16; }, "cpu.cores.logical",
         "15", "CoreRequirement", TestFailed, "minimum 16, recommended 16 (raised to the minimum) logical processors",
         "16", "MinimumLogicalProcessors 16 is above RecommendedLogicalProcessors 4; judged with 16 as both"},
        {"100000 MiB asked, 24098 there", [](Thresholds& t) { t.minimumMemoryMiB = 100000; }, "memory.physical.total.mib",
         "24098", "MemoryRequirement", TestFailed, "minimum 100000 MiB, recommended 100000 MiB (raised to the minimum)",
         "100000", "MinimumMemoryMiB 100000 is above RecommendedMemoryMiB 8192; judged with 100000 as both"},
        {"free disk", [](Thresholds& t) { t.minimumFreeDiskMiB = 20000; }, "storage.home.free.mib", "15000",
         "DiskSpaceRequirement", TestFailed,
         "minimum 20000 MiB, recommended 20000 MiB (raised to the minimum) free in /home/user", "20000",
         "MinimumFreeDiskMiB 20000 is above RecommendedFreeDiskMiB 10240; judged with 20000 as both"},
        {"display adapters", [](Thresholds& t) { t.minimumDisplayAdapters = 2; }, "gpu.count", "1",
         "DisplayAdapterRequirement", TestFailed, "minimum 2, recommended 2 (raised to the minimum)", "2",
         "MinimumDisplayAdapters 2 is above RecommendedDisplayAdapters 1; judged with 2 as both"},
        {"video memory", [](Thresholds& t) { t.minimumVideoMemoryMiB = 4096; t.recommendedVideoMemoryMiB = 2048; },
         "gpu0.memory.mib", "3000",
         "VideoMemoryRequirement", TestFailed, "minimum 4096 MiB, recommended 4096 MiB (raised to the minimum)", "4096",
         "MinimumVideoMemoryMiB 4096 is above RecommendedVideoMemoryMiB 2048; judged with 4096 as both"},
        {"Vulkan, recommended none", [](Thresholds& t) { t.minimumVulkanVersion = "1.3"; }, "vulkan0.version", "1.3.250",
         "VulkanRequirement", TestPassed, "minimum 1.3, recommended 1.3 (raised to the minimum)", "1.3",
         "MinimumVulkanVersion 1.3 is above RecommendedVulkanVersion none; judged with 1.3 as both"},
        {"Vulkan, a patch number above", [](Thresholds& t) { t.minimumVulkanVersion = "1.3.300"; t.recommendedVulkanVersion = "1.3"; },
         "vulkan0.version", "1.3.250", "VulkanRequirement", TestFailed,
         "minimum 1.3.300, recommended 1.3.300 (raised to the minimum)", "1.3.300",
         "MinimumVulkanVersion 1.3.300 is above RecommendedVulkanVersion 1.3; judged with 1.3.300 as both"},
        {"consistent levels carry no note", [](Thresholds& t) { t.minimumLogicalProcessors = 4; }, "cpu.cores.logical",
         "15", "CoreRequirement", TestPassed, "minimum 4, recommended 4 logical processors", "4", ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        MachineResults results = DesktopResults();
        // A hardware device gives the Vulkan rows something to judge. It is present in the other
        // rows too, where no Vulkan level is asked and the record is just information.
        results["vulkan.device.count"] = "1";
        results["vulkan0.type"] = "discrete";
        results["vulkan0.name"] = "Radeon";
        results["vulkan0.version"] = "1.3.250";
        // Set after the common device values, so that a row may replace one of them.
        results[row.key] = row.value;
        Thresholds thresholds;
        row.set(thresholds);
        // Taken before the run, to compare with afterwards. Raising the level belongs to the
        // judging of a record and must not reach the settings the caller holds.
        const Thresholds asSet = thresholds;
        Interpretation run(results, thresholds);
        Information* record = FindRecord(run.requirements, row.tag);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetTestResult(), row.verdict);
        EXPECT_EQ(record->GetDescriptionString(), row.description);
        const RecordDescription* description = GetRecordDescription(*record);
        ASSERT_NE(description, nullptr);
        // The structured level shows the raised value, the same one the verdict used, so a host
        // that reads it does not show a contradiction.
        EXPECT_EQ(description->recommended, row.recommended);
        EXPECT_EQ(description->note, row.note);
        EXPECT_EQ(thresholds.recommendedLogicalProcessors, asSet.recommendedLogicalProcessors)
            << "the settings stay as set";
    }
}

// "Requires nothing" is decided from the levels after the profile, never from the measurement:
// such a record is information and counts for no verdict; a level above the lowest makes it a
// requirement.
TEST(SystemInterpretation, WhatRequiresNothingIsInformation)
{
    using Set = std::function<void(Thresholds&)>;
    struct Row
    {
        const char* what;
        Set set;
        const char* tag;
        // Says which of the two lists must hold the record; the other list must not.
        bool requirement;
    };
    // Changes nothing, for the rows that show how the built-in levels are classed.
    const Set defaults = [](Thresholds&) {};
    // A single level is enough to make a requirement: a recommended 1 MiB with a minimum of 0
    // does, and so does a recommended Vulkan version alone. The adapter row clears just the
    // recommended level, since the minimum is 0 by default. A required kernel of 0.0 is met by any
    // version and so counts as asking nothing.
    const Row rows[] = {
        {"Vulkan none/none", defaults, "VulkanRequirement", false},
        {"Vulkan 1.3", [](Thresholds& t) { t.minimumVulkanVersion = "1.3"; }, "VulkanRequirement", true},
        {"Vulkan recommended only", [](Thresholds& t) { t.recommendedVulkanVersion = "1.1"; }, "VulkanRequirement", true},
        {"RequireUefi false", defaults, "FirmwareRequirement", false},
        {"RequireUefi true", [](Thresholds& t) { t.requireUefi = true; }, "FirmwareRequirement", true},
        {"Secure Boot off", defaults, "SecureBootRequirement", false},
        {"Secure Boot capable", [](Thresholds& t) { t.requiredSecureBoot = 1; }, "SecureBootRequirement", true},
        {"TPM none", defaults, "TpmRequirement", false},
        {"TPM 2.0", [](Thresholds& t) { t.requiredTpm = 2; }, "TpmRequirement", true},
        {"memory 0/0", [](Thresholds& t) { t.minimumMemoryMiB = 0; t.recommendedMemoryMiB = 0; }, "MemoryRequirement", false},
        {"memory 0/1", [](Thresholds& t) { t.minimumMemoryMiB = 0; t.recommendedMemoryMiB = 1; }, "MemoryRequirement", true},
        {"processors 0/0", [](Thresholds& t) { t.minimumLogicalProcessors = 0; t.recommendedLogicalProcessors = 0; },
         "CoreRequirement", false},
        {"disk 0/0", [](Thresholds& t) { t.minimumFreeDiskMiB = 0; t.recommendedFreeDiskMiB = 0; }, "DiskSpaceRequirement",
         false},
        {"adapters 0/0", [](Thresholds& t) { t.recommendedDisplayAdapters = 0; }, "DisplayAdapterRequirement", false},
        {"video memory 0/0", [](Thresholds& t) { t.minimumVideoMemoryMiB = 0; t.recommendedVideoMemoryMiB = 0; },
         "VideoMemoryRequirement", false},
        {"kernel 0.0", [](Thresholds& t) { t.minimumLinuxMajor = 0; t.minimumLinuxMinor = 0; }, "OsRequirement", false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // A machine that has none of it: a requirement would fail, information just shows it.
        MachineResults results = DesktopResults();
        results["firmware.type"] = "bios";
        results.erase("firmware.secureboot");
        results["tpm.present"] = "false";
        results.erase("tpm.version");
        // With 0 measured, "memory 0/0" shows that the levels decide: the record is information
        // although 0 would have met them.
        results["memory.physical.total.mib"] = "0";
        results["gpu0.memory.mib"] = "0";
        Thresholds thresholds;
        row.set(thresholds);
        Interpretation run(results, thresholds);
        Information* requirement = FindRecord(run.requirements, row.tag);
        Information* information = FindRecord(run.information, row.tag);
        // The two checks together place the record in exactly one list. A record in both, or in
        // neither, fails one of them.
        EXPECT_EQ(requirement != nullptr, row.requirement);
        EXPECT_EQ(information != nullptr, !row.requirement);
        if (information != nullptr)
        {
            EXPECT_EQ(information->GetTestResult(), TestNotEvaluated);
            // The text replaces the list of levels, which would read "minimum 0, recommended 0"
            // and say nothing.
            EXPECT_EQ(information->GetDescriptionString(), "not required");
        }
    }
}

// Vulkan is judged on the hardware devices; a software rasterizer only where allowed, and the
// loader's instance version is never a device's level.
TEST(SystemInterpretation, VulkanJudgedOnWhatWasMeasured)
{
    // Both levels are set to the same version. With the minimum alone the recommended level would
    // be raised, and the description would carry a remark this test is not about.
    Thresholds set;
    set.minimumVulkanVersion = "1.3";
    set.recommendedVulkanVersion = "1.3";
    // A copy with one setting changed, so the two rasterizer rows differ in nothing but the
    // permission.
    Thresholds allowed = set;
    allowed.allowSoftwareRenderer = true;
    using Results = std::vector<std::pair<std::string, std::string>>;
    // The rasterizer comes first in the list, so taking the first device would name the wrong one.
    // Both versions reach 1.3, which leaves the name in the value as the proof of which was
    // judged.
    const Results gpuAndSoftware = {{"vulkan.device.count", "2"},
                                    {"vulkan0.type", "cpu"},
                                    {"vulkan0.name", "llvmpipe (LLVM 15.0.6, 256 bits)"},
                                    {"vulkan0.version", "1.3.230"},
                                    {"vulkan1.type", "discrete"},
                                    {"vulkan1.name", "AMD Radeon RX 6900 XT"},
                                    {"vulkan1.version", "1.3.246"}};
    // The same rasterizer without a hardware device beside it. Its version would be sufficient, so
    // a failure comes from its type and not from its level.
    const Results softwareOnly = {{"vulkan.device.count", "1"},
                                  {"vulkan0.type", "cpu"},
                                  {"vulkan0.name", "llvmpipe (LLVM 15.0.6, 256 bits)"},
                                  {"vulkan0.version", "1.3.230"}};
    struct Row
    {
        const char* what;
        Results set;
        const Thresholds* thresholds;
        ETestResult verdict;
        const char* value;
        // Compared with the end of the description. An empty text matches any description, which
        // is how rows without an expectation are written.
        const char* descriptionEnd;
    };
    // An integrated device with 1.2.170 fails although the rasterizer beside it reports 1.4.305,
    // so the devices are not pooled. A count of 0 means the devices were listed and none was
    // found, which fails. A missing count means nobody looked: the record is unevaluated, and the
    // text stored under the key with the "unknown." prefix is appended to the description as the
    // reason.
    const Row rows[] = {
        {"the hardware device names the verdict", gpuAndSoftware, &set, TestPassed, "1.3.246 on AMD Radeon RX 6900 XT", ""},
        {"an old GPU fails beside a newer rasterizer",
         {{"vulkan.device.count", "2"}, {"vulkan0.type", "integrated"}, {"vulkan0.name", "Intel HD"},
          {"vulkan0.version", "1.2.170"}, {"vulkan1.type", "cpu"}, {"vulkan1.name", "llvmpipe"}, {"vulkan1.version", "1.4.305"}},
         &set, TestFailed, "1.2.170 on Intel HD", ""},
        {"a virtual device is hardware",
         {{"vulkan.device.count", "1"}, {"vulkan0.type", "virtual"}, {"vulkan0.name", "virtio"}, {"vulkan0.version", "1.3.0"}},
         &set, TestPassed, "1.3.0 on virtio", ""},
        {"a software rasterizer alone fails, named",
         softwareOnly, &set, TestFailed,
         "no hardware device; 1.3.230 on llvmpipe (LLVM 15.0.6, 256 bits) is a software renderer (AllowSoftwareRenderer = false)",
         ""},
        {"a software rasterizer where allowed", softwareOnly, &allowed, TestPassed,
         "1.3.230 on llvmpipe (LLVM 15.0.6, 256 bits) (software renderer)", ""},
        {"enumerated, no device", {{"vulkan.device.count", "0"}}, &set, TestFailed, "none", ""},
        {"not enumerated: the loader's version is not judged",
         {{"unknown.vulkan.device.count", "the deep graphics probe was not asked for (DETECTIONAPI_GRAPHICS_PROBE=deep)"}},
         &set, TestNotEvaluated, "unknown",
         "; no Vulkan device was enumerated: the deep graphics probe was not asked for (DETECTIONAPI_GRAPHICS_PROBE=deep)"},
        {"the probe turned off", {{"unknown.vulkan.device.count", "the graphics probe is off (DETECTIONAPI_GRAPHICS_PROBE=off)"}},
         &set, TestNotEvaluated, "unknown",
         "; no Vulkan device was enumerated: the graphics probe is off (DETECTIONAPI_GRAPHICS_PROBE=off)"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        MachineResults results = DesktopResults();  // with the loader's instance version 1.3.250
        // Entries are stored as they are; an empty text would not remove a key here as it does in
        // ExpectVerdicts.
        for (const auto& [key, value] : row.set)
            results[key] = value;
        Interpretation run(results, *row.thresholds);
        Information* record = FindRecord(run.requirements, "VulkanRequirement");
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetTestResult(), row.verdict);
        EXPECT_EQ(record->GetValueString(), row.value);
        const std::string description = record->GetDescriptionString();
        const std::string end = row.descriptionEnd;
        // Cuts off as many characters as the expected end has. Taking the smaller of the two sizes
        // keeps the subtraction from wrapping below zero when the description is shorter than the
        // expected end; the whole description is compared then.
        EXPECT_EQ(description.substr(description.size() - std::min(description.size(), end.size())), end) << description;
        // Checked in every row, whatever the verdict: the loader's 1.3.250 would reach 1.3, so the
        // rows that fail or stay unknown show that it had no part in the judgement.
        Information* loader = FindRecord(run.information, "VulkanLoaderVersion");
        ASSERT_NE(loader, nullptr);
        EXPECT_EQ(loader->GetValueString(), "1.3.250") << "the loader's version is information";
    }
}
