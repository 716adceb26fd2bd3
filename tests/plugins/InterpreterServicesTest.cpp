// The system interpreter's answers to queries, its parameters, its video recommendation and what
// it saves in the registry.
#include "MachineResults.h"
#include "PrivateRegistry.h"
#include "QueryAnswer.h"
#include "RegistrySettings.h"
#include "SavedList.h"
#include "Thresholds.h"
#include "VideoSettings.h"

#include "detectionapi/interpretation/InformationString.h"
#include "detectionapi/interpretation/MinimumRecommendedRequirementInt.h"
#include "detectionapi/parameters/Parameter.h"
#include "detectionapi/parameters/ParameterInt.h"
#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/parameters/ParameterString.h"
#include "detectionapi/parameters/RegConfigReader.h"
#include "detectionapi/resultdatabase/internal/ResultDatabase.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace SystemInterpreter;

// Checks the interpreter's helpers against prepared inputs: requirement and information objects
// for the queries, a desktop's results loaded into a ResultDatabase for the video recommendation,
// and a PrivateRegistry for what is saved and read back. The query and video tests walk tables of
// rows and name the row when a check fails. Thresholds are reached through a ParameterList bound
// to a Thresholds object, so the list has to be filled before it can set, save or restore
// anything. Where a test saves, its PrivateRegistry stays alive until the values have been read
// back.
TEST(QueryAnswer, AnswersByTagWithinTheBufferSizes)
{
    // The measured 6000 lies between the minimum of 4096 and the recommended 8192, so Test()
    // settles on TestBelowRecommended, the verdict the first row expects.
    MinimumRecommendedRequirementInt memory("MemoryRequirement", "minimum 4096 MiB, recommended 8192 MiB", 4096, 8192, 6000);
    memory.Test();
    MinimumRecommendedRequirementInt olderMemory("MemoryRequirement", "an earlier run", 4096, 8192, 100);
    olderMemory.Test();
    InformationString processor("Processor", "AuthenticAMD, x86", "AMD Ryzen 7 5800X");
    // Both entries carry the same tag and the earlier run stands first. The first row expects 6000
    // and not 100, so the later entry in the list has to win.
    const std::vector<Information*> requirements = {&olderMemory, &memory};
    const std::vector<Information*> information = {&processor};

    struct Row
    {
        const char* query;
        int descriptionSize;
        int valueSize;
        const char* description;
        const char* value;
        ETestResult verdict;
    };
    // The sizes include the terminating null: 5 leaves room for "Auth", 4 for "AMD", and 1 for the
    // null alone. A tag that is not found gives two empty strings and TestNotEvaluated.
    const Row rows[] = {
        {"MemoryRequirement", 64, 64, "minimum 4096 MiB, recommended 8192 MiB", "6000", TestBelowRecommended},
        {"Processor", 64, 64, "AuthenticAMD, x86", "AMD Ryzen 7 5800X", TestNotEvaluated},
        {"Processor", 5, 4, "Auth", "AMD", TestNotEvaluated},
        {"Processor", 1, 1, "", "", TestNotEvaluated},
        {"NoSuchTag", 64, 64, "", "", TestNotEvaluated},
        {"processor", 64, 64, "", "", TestNotEvaluated},  // tags compare exactly
    };
    for (const Row& row : rows)
    {
        char description[80];  // room past the sizes given, to see nothing is written there
        char value[80];
        std::memset(description, 'x', sizeof description);
        std::memset(value, 'x', sizeof value);
        // No row expects TestFailed, so a call that forgets to write the verdict is caught.
        ETestResult verdict = TestFailed;
        AnswerQuery(row.query, description, row.descriptionSize, value, row.valueSize, &verdict, requirements, information);
        EXPECT_STREQ(description, row.description) << row.query << " " << row.descriptionSize;
        EXPECT_STREQ(value, row.value) << row.query << " " << row.valueSize;
        EXPECT_EQ(verdict, row.verdict) << row.query;
        // The first byte past the given size must still hold the filler. The largest size is 64
        // and the arrays have 80 bytes, so this index stays inside them.
        EXPECT_EQ(description[row.descriptionSize], 'x') << "wrote past the given size";
        EXPECT_EQ(value[row.valueSize], 'x') << "wrote past the given size";
    }

    char untouched[4] = "abc";
    // A null value buffer with a size of 10 and a null verdict pointer must both be tolerated.
    AnswerQuery("Processor", untouched, 0, nullptr, 10, nullptr, requirements, information);
    EXPECT_STREQ(untouched, "abc") << "a size of 0 leaves the buffer alone";
    ETestResult verdict = TestPassed;
    // The verdict starts as TestPassed to show that even a null query resets it.
    AnswerQuery(nullptr, nullptr, 0, nullptr, 0, &verdict, requirements, information);
    EXPECT_EQ(verdict, TestNotEvaluated);
}

TEST(Thresholds, ParameterListBindsEveryThresholdAndRefusesNegativeNumbers)
{
    Thresholds thresholds;
    ThresholdValidator validator;
    ParameterList list;
    AddThresholdParameters(list, thresholds, validator);
    EXPECT_EQ(list.GetName(), "system");
    // This has to stop the test on a mismatch, because the code below indexes the names by fixed
    // positions and would run past the end of a shorter list.
    ASSERT_EQ(list.GetNumParameters(), 48u);

    std::vector<std::string> names;
    for (unsigned int i = 0; i < list.GetNumParameters(); ++i)
    {
        Parameter* parameter = list.GetParameter(static_cast<int>(i));
        // Parameter IDs count from 1 while GetParameter counts from 0, hence the offset.
        EXPECT_EQ(parameter->GetParameterID(), i + 1);
        names.push_back(parameter->GetName());
    }
    EXPECT_EQ(names[0], "MinimumMemoryMiB");
    EXPECT_EQ(std::vector<std::string>(names.begin() + 3, names.begin() + 7),
              (std::vector<std::string>{"MinimumLogicalProcessors", "RecommendedLogicalProcessors",
                                        "MinimumPhysicalCores", "RecommendedPhysicalCores"}));
    EXPECT_EQ(names[13], "RequiredX86Features");
    // The 27 names from index 21 to the end complete the 48, so a parameter added, removed or
    // moved in this stretch fails here.
    EXPECT_EQ(std::vector<std::string>(names.begin() + 21, names.end()),
              (std::vector<std::string>{"CountSharedVideoMemory", "MinimumVulkanVersion", "RecommendedVulkanVersion",
                                        "MinimumDirect3DLevel", "RecommendedDirect3DLevel", "EitherGraphicsApi", "RequireUefi",
                                        "RequiredSecureBoot", "RequiredTpm", "AllowSoftwareRenderer", "InstallPath",
                                        "RequiredStorageKind", "RequireGpt", "RequireHardwareVirtualization",
                                        "AllowVirtualMachine", "MinimumCpuScoreSingle", "RecommendedCpuScoreSingle",
                                        "MinimumCpuScoreMulti", "RecommendedCpuScoreMulti", "CpuScoreVersion",
                                        "MinimumMemoryBandwidthMiBs", "RecommendedMemoryBandwidthMiBs",
                                        "MinimumStorageReadMiBs", "RecommendedStorageReadMiBs", "MinimumStorageIops",
                                        "RecommendedStorageIops", "MeasureScores"}));

    // The cast gives null if the first parameter is not an integer one, so it is checked before
    // use.
    auto* minimum = dynamic_cast<ParameterInt*>(list.GetParameter(0));
    ASSERT_NE(minimum, nullptr);
    minimum->SetValue(6144);
    EXPECT_EQ(thresholds.minimumMemoryMiB, 6144) << "the parameter is bound to the threshold";
    // The refused value leaves the earlier 6144 in place; it is neither clamped to 0 nor reset to
    // the default.
    minimum->SetValue(-1);
    EXPECT_EQ(thresholds.minimumMemoryMiB, 6144) << "a negative size is refused";

    auto* features = dynamic_cast<ParameterString*>(list.GetParameter(13));
    ASSERT_NE(features, nullptr);
    // The mixed case goes in through the parameter, and ParseFeatureList gives the names in lower
    // case, in the order written.
    features->SetValue("SSE2 avx512f");
    EXPECT_EQ(ParseFeatureList(thresholds.requiredX86Features), (std::vector<std::string>{"sse2", "avx512f"}));
}

TEST(Thresholds, FeatureLists)
{
    // Blanks and tabs both separate names, and runs of them, also at either end, produce no empty
    // entries.
    EXPECT_EQ(ParseFeatureList("  sse2\tAVX  fma "), (std::vector<std::string>{"sse2", "avx", "fma"}));
    EXPECT_TRUE(ParseFeatureList("none").empty());
    EXPECT_TRUE(ParseFeatureList("NONE").empty());
    EXPECT_TRUE(ParseFeatureList("").empty());
    EXPECT_EQ(ParseFeatureList("none sse2"), (std::vector<std::string>{"none", "sse2"})) << "none only alone";
}

TEST(VideoSettings, RecommendationFollowsMemoryAndTheMonitor)
{
    struct Row
    {
        const char* what;
        MachineResults changes;     // applied over the desktop
        // Keys are erased after the changes are applied, so a key named in both would end up
        // missing.
        std::vector<std::string> erased;
        unsigned int adapter;
        DetailLevel detail;
        unsigned int width;
        unsigned int height;
    };
    // Memory picks the detail level, and the level limits the number of lines: 720 for low, 1080
    // for medium, 1440 for high. A taller monitor is scaled down in its own shape, so 3440x1440 at
    // medium becomes 3440 * 1080 / 1440 = 2580 by 1080. A smaller monitor is not scaled up. In the
    // last row the desktop's 1440p monitor does not limit the second adapter, which gets
    // 3840x2160.
    const Row rows[] = {
        {"16 GiB board, 1440p monitor", {}, {}, 0, DetailUltra, 2560, 1440},
        {"4 GiB board caps a 4K monitor at 1440 lines",
         {{"gpu0.memory.mib", "4096"}, {"monitor0.width", "3840"}, {"monitor0.height", "2160"}}, {}, 0, DetailHigh, 2560, 1440},
        {"1.5 GiB board keeps an ultra-wide monitor's shape",
         {{"gpu0.memory.mib", "1536"}, {"monitor0.width", "3440"}, {"monitor0.height", "1440"}}, {}, 0, DetailMedium, 2580, 1080},
        {"small board, monitor within its level", {{"gpu0.memory.mib", "256"}, {"monitor0.width", "1280"}, {"monitor0.height", "720"}},
         {}, 0, DetailLow, 1280, 720},
        {"small board scales a 768-line monitor to 720 lines",
         {{"gpu0.memory.mib", "256"}, {"monitor0.width", "1024"}, {"monitor0.height", "768"}}, {}, 0, DetailLow, 960, 720},
        {"no monitor known: the level's mode", {{"gpu0.memory.mib", "1024"}}, {"monitor0.width"}, 0, DetailMedium, 1920, 1080},
        {"memory unknown on an AMD board", {}, {"gpu0.memory.mib"}, 0, DetailMedium, 1920, 1080},
        {"memory unknown on another board", {{"gpu0.vendor.id", "0x8086"}}, {"gpu0.memory.mib"}, 0, DetailLow, 1280, 720},
        {"the adapter with the most memory wins",
         {{"gpu.count", "2"}, {"gpu0.memory.mib", "512"}, {"gpu1.memory.mib", "8192"}, {"gpu1.name", "big"}}, {}, 1,
         DetailUltra, 3840, 2160},
    };
    for (const Row& row : rows)
    {
        // Each row starts from a fresh set of desktop results, so one row's changes cannot leak
        // into the next.
        MachineResults results = DesktopResults();
        for (const auto& [key, value] : row.changes)
            results[key] = value;
        for (const std::string& key : row.erased)
            results.erase(key);
        Detection::ResultDatabase database;
        Load(database, results);
        const std::optional<VideoSettings> settings = RecommendVideoSettings(database);
        // The optional is dereferenced below, so an empty one has to end the test here.
        ASSERT_TRUE(settings.has_value()) << row.what;
        EXPECT_EQ(settings->adapter, row.adapter) << row.what;
        EXPECT_EQ(settings->detail, row.detail) << row.what;
        EXPECT_EQ(settings->width, row.width) << row.what;
        EXPECT_EQ(settings->height, row.height) << row.what;
    }

    // The video memory verdict caps the level, and the resolution follows the capped level.
    const struct
    {
        // An absent verdict and TestNotEvaluated both leave the level alone. TestBelowRecommended
        // caps it at medium and TestFailed at low, which brings the 1440 lines down to 1080 and
        // 720.
        std::optional<ETestResult> verdict;
        DetailLevel detail;
        unsigned int height;
    } ladder[] = {{std::nullopt, DetailUltra, 1440}, {TestPassed, DetailUltra, 1440}, {TestNotEvaluated, DetailUltra, 1440},
                  {TestBelowRecommended, DetailMedium, 1080}, {TestFailed, DetailLow, 720}};
    for (const auto& step : ladder)
    {
        Detection::ResultDatabase database;
        Load(database, DesktopResults());  // 16 GiB board, 1440p monitor
        const std::optional<VideoSettings> settings = RecommendVideoSettings(database, step.verdict);
        ASSERT_TRUE(settings.has_value());
        // The value_or serves only the failure message, where an absent verdict prints the same as
        // TestNotEvaluated.
        EXPECT_EQ(settings->detail, step.detail) << step.verdict.value_or(TestNotEvaluated);
        EXPECT_EQ(settings->height, step.height) << step.verdict.value_or(TestNotEvaluated);
    }
    Detection::ResultDatabase smallBoard;
    MachineResults small = DesktopResults();
    small["gpu0.memory.mib"] = "256";
    Load(smallBoard, small);
    // With 256 MiB the board is already at low, and the medium cap of this verdict must not lift
    // it.
    EXPECT_EQ(RecommendVideoSettings(smallBoard, TestBelowRecommended)->detail, DetailLow) << "a cap never raises";

    for (const char* count : {"0", ""})
    {
        MachineResults results = DesktopResults();
        // The entry without characters removes the key instead of setting it, so a count of 0 and
        // a missing count must both give no recommendation.
        if (count[0] == '\0')
            results.erase("gpu.count");
        else
            results["gpu.count"] = count;
        Detection::ResultDatabase database;
        Load(database, results);
        EXPECT_FALSE(RecommendVideoSettings(database).has_value()) << "gpu.count '" << count << "'";
    }
}

TEST(RegistrySettings, ThresholdsRoundTripAndSurviveDefaults)
{
    PrivateRegistry registry;
    {
        // These objects end with the block, so the values checked further down can only have come
        // through the registry.
        Thresholds changed;
        ThresholdValidator validator;
        ParameterList list;
        AddThresholdParameters(list, changed, validator);
        // The fields are changed directly, after binding. SaveThresholds gets only the list, so it
        // has to read the current values through the bindings.
        changed.minimumMemoryMiB = 12345;
        changed.requiredArmFeatures = "neon sve";
        changed.requireUefi = true;
        changed.requiredTpm = 2;  // 2.0
        SaveThresholds(list);
    }
    Thresholds restored;
    ThresholdValidator validator;
    ParameterList list;
    AddThresholdParameters(list, restored, validator);
    RestoreThresholds(list);
    EXPECT_EQ(restored.minimumMemoryMiB, 12345);
    EXPECT_EQ(restored.requiredArmFeatures, "neon sve");
    EXPECT_TRUE(restored.requireUefi);
    EXPECT_EQ(restored.requiredTpm, 2) << "2.0";
    EXPECT_EQ(restored.requiredSecureBoot, 0) << "off: not changed, so the default";
    EXPECT_EQ(restored.recommendedMemoryMiB, Thresholds().recommendedMemoryMiB);

    Thresholds untouched;
    ParameterList other;
    AddThresholdParameters(other, untouched, validator);
    {
        // This second registry takes the place of the outer one, which still holds the 12345 saved
        // above. Restoring from it must therefore leave the defaults.
        PrivateRegistry empty;
        RestoreThresholds(other);
    }
    EXPECT_EQ(untouched.minimumMemoryMiB, Thresholds().minimumMemoryMiB) << "nothing saved: defaults stay";
}

TEST(RegistrySettings, SummaryAndVideoSettingsAreSavedBesideTheThresholds)
{
    PrivateRegistry registry;
    // The display adapter and the free disk space are left unset on purpose; they are read back
    // below as an empty text and -1.
    Summary summary;
    summary.verdict = TestBelowRecommended;
    summary.operatingSystem = "Debian GNU/Linux 12 (bookworm) 6.1.0-18-amd64";
    summary.processor = "AMD EPYC";
    summary.logicalProcessors = 2;
    summary.memoryMiB = 3000;
    SaveSummary(summary);

    SavedList results;
    // Read returns texts and numbers in the order of these names, and the expected lists below
    // rely on that order.
    results.textNames = {"Verdict", "OperatingSystem", "Processor", "DisplayAdapter"};
    results.numberNames = {"LogicalProcessors", "PhysicalMemoryMiB", "FreeDiskMiB"};
    results.Read("Software\\detectionapi\\system", "LastResults");
    EXPECT_EQ(results.texts, (std::vector<std::string>{"below recommended", summary.operatingSystem, "AMD EPYC", ""}));
    EXPECT_EQ(results.numbers, (std::vector<int>{2, 3000, -1}));

    // The video memory is not set here, so it reads back as -1, and the detail level is saved as a
    // word, not as a number.
    VideoSettings video;
    video.adapterName = "Navi 21";
    video.detail = DetailHigh;
    video.width = 2560;
    video.height = 1440;
    SaveVideoSettings(video);
    SavedList settings;
    settings.textNames = {"DetailLevel", "Adapter"};
    settings.numberNames = {"Width", "Height", "VideoMemoryMiB"};
    settings.Read("Software\\detectionapi\\system", "VideoSettings");
    EXPECT_EQ(settings.texts, (std::vector<std::string>{"high", "Navi 21"}));
    EXPECT_EQ(settings.numbers, (std::vector<int>{2560, 1440, -1}));

    // The fourth text, "below recommended", is covered by the saved summary above.
    EXPECT_STREQ(VerdictText(TestPassed), "passed");
    EXPECT_STREQ(VerdictText(TestFailed), "failed");
    EXPECT_STREQ(VerdictText(TestNotEvaluated), "not evaluated");
}
