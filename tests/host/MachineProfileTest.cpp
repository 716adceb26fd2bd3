// detect --print-profile --from-this-machine: the levels it takes from the records, their
// margins and comments, and the promise that the printed profile passes on the machine it was
// taken from, on a recorded tree and on this machine.
#include "HostRun.h"
#include "MachineProfile.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace DetectHost;

namespace
{
const std::string Host = DETECT_HOST;

MeasuredRecord Record(const char* parameter, const char* value, bool number, const char* unit = "",
                      int marginPercent = 0)
{
    MeasuredRecord record;
    record.marginPercent = marginPercent;
    record.tag = "Tag";
    record.name = "Name";
    record.parameter = parameter;
    record.value = value;
    record.number = number;
    record.unit = unit;
    return record;
}

// A run of the host with a registry of its own, so that no saved threshold of the user's
// takes part, and the English texts.
HostRun Detect(const std::vector<std::string>& arguments, const TemporaryDirectory& registry,
               std::vector<std::string> environment = {})
{
    environment.insert(environment.end(), {"DETECTIONAPI_REGISTRY=" + registry.Path().string(), "LC_ALL=", "LANG=C",
                                           "NO_COLOR="});
    return RunProgram(Host, arguments, environment);
}

// Prints the profile of the machine (as --as chooses), applies it right after and returns the
// second run.
HostRun PrintAndApply(const std::string& as, const std::vector<std::string>& environment)
{
    TemporaryDirectory folder;
    const HostRun printed =
        Detect({"--print-profile", "--from-this-machine", "--as", as}, folder, environment);
    EXPECT_EQ(printed.status, 0) << printed.err;
    EXPECT_NE(printed.out.find("; measured "), std::string::npos) << printed.out;
    const std::string file = (folder.Path() / "machine.ini").string();
    std::ofstream(file, std::ios::binary) << printed.out;
    return Detect({"--profile", file}, folder, environment);
}
}  // namespace

TEST(MachineProfile, MovingFiguresAreWrittenBelowWhatWasMeasured)
{
    struct Row
    {
        MeasuredRecord record;
        const char* value;
        const char* comment;
    };
    const Row rows[] = {
        {Record("system.MinimumMemoryMiB", "24098", true, "MiB"), "24098",
         "; measured 2027-01-04 on box: Name 24098 MiB"},
        {Record("system.MinimumFreeDiskMiB", "44185", true, "MiB", 10), "39766",
         "; measured 2027-01-04 on box: Name 44185 MiB, written 10 % below"},
        {Record("system.MinimumCpuScoreSingle", "2331", true, "", 30), "1631",
         "; measured 2027-01-04 on box: Name 2331, written 30 % below"},
        {Record("system.RecommendedStorageIops", "1001", true, "IOPS", 50), "500",
         "; measured 2027-01-04 on box: Name 1001 IOPS, written 50 % below"},
        // The margin is the record's word, not the parameter's name.
        {Record("system.MinimumNoise", "40", true, "dB", 25), "30", "; measured 2027-01-04 on box: Name 40 dB, written 25 % below"},
        // Versions and levels are written exactly, also where they look like numbers.
        {Record("system.MinimumVulkanVersion", "1.3", false), "1.3", "; measured 2027-01-04 on box: Name 1.3"},
        {Record("system.CpuScoreVersion", "1", true), "1", "; measured 2027-01-04 on box: Name 1"},
    };
    for (const Row& row : rows)
    {
        const std::vector<MeasuredLevel> levels = LevelsOf({row.record}, "2027-01-04", "box");
        ASSERT_EQ(levels.size(), 1u) << row.record.parameter;
        EXPECT_EQ(levels[0].list, "system");
        EXPECT_EQ(levels[0].value, row.value) << row.record.parameter;
        EXPECT_EQ(levels[0].comment, row.comment);
    }
}

TEST(MachineProfile, VersionsFillTheirMajorAndMinorAndMinimumsAboveAreLowered)
{
    const std::vector<MeasuredLevel> version =
        LevelsOf({Record("system.MinimumLinuxMajor", "6.1", false)}, "2027-01-04", "box");
    ASSERT_EQ(version.size(), 2u);
    EXPECT_EQ(version[0].parameter, "MinimumLinuxMajor");
    EXPECT_EQ(version[0].value, "6");
    EXPECT_EQ(version[1].parameter, "MinimumLinuxMinor");
    EXPECT_EQ(version[1].value, "1");

    // --as recommended on a machine below the minimum in effect: the minimum comes down to it,
    // or the profile would fail where it was taken.
    MeasuredRecord cores = Record("system.RecommendedLogicalProcessors", "2", true);
    cores.choice = LevelChoice::Recommended;
    cores.otherParameter = "system.MinimumLogicalProcessors";
    cores.otherNumber = 4;
    const std::vector<MeasuredLevel> lowered = LevelsOf({cores}, "2027-01-04", "box");
    ASSERT_EQ(lowered.size(), 2u);
    EXPECT_EQ(lowered[1].parameter, "MinimumLogicalProcessors");
    EXPECT_EQ(lowered[1].value, "2");
    EXPECT_EQ(lowered[1].comment.rfind("; lowered from 4 to the recommended level 2", 0), 0u) << lowered[1].comment;
    cores.otherNumber = 2;
    EXPECT_EQ(LevelsOf({cores}, "2027-01-04", "box").size(), 1u) << "a minimum not above is left as it is";

    // --as minimum on a machine above the recommended level in effect: it goes up with it.
    MeasuredRecord many = Record("system.MinimumLogicalProcessors", "16", true);
    many.otherParameter = "system.RecommendedLogicalProcessors";
    many.otherNumber = 4;
    const std::vector<MeasuredLevel> raised = LevelsOf({many}, "2027-01-04", "box");
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised[1].parameter, "RecommendedLogicalProcessors");
    EXPECT_EQ(raised[1].value, "16");
    EXPECT_EQ(raised[1].comment.rfind("; raised from 4 to the minimum level 16", 0), 0u) << raised[1].comment;
}

TEST(MachineProfile, CommentsGoRightBeforeTheirParametersInTheirSection)
{
    const std::string profile = "[profile]\nname = x\n\n[system]\n; Physical memory\nMinimumMemoryMiB = 4096\n"
                                "RecommendedMemoryMiB = 8192\n\n[other]\nMinimumMemoryMiB = 1\n";
    MeasuredLevel level;
    level.list = "system";
    level.parameter = "MinimumMemoryMiB";
    level.comment = "; measured 2027-01-04 on box: Physical memory 24098 MiB";
    EXPECT_EQ(CommentedProfile(profile, {level}),
              "[profile]\nname = x\n\n[system]\n; Physical memory\n"
              "; measured 2027-01-04 on box: Physical memory 24098 MiB\nMinimumMemoryMiB = 4096\n"
              "RecommendedMemoryMiB = 8192\n\n[other]\nMinimumMemoryMiB = 1\n");
}

TEST(MachineProfile, OptionsGoTogetherOnly)
{
    struct Row
    {
        std::vector<std::string> arguments;
        const char* error;
    };
    const Row rows[] = {
        {{"--from-this-machine"}, "--from-this-machine goes with --print-profile"},
        {{"--print-profile", "--as", "minimum"}, "--as goes with --from-this-machine only"},
        {{"--print-profile", "--with-scores"}, "--with-scores goes with --from-this-machine only"},
        {{"--print-profile", "--from-this-machine", "--as", "maximum"}, "--as: maximum not in {minimum,recommended}"},
        {{"--print-profile", "--from-this-machine", "--save"}, "--save with --from-this-machine"},
    };
    for (const Row& row : rows)
    {
        TemporaryDirectory registry;
        const HostRun run = Detect(row.arguments, registry);
        EXPECT_EQ(run.status, 4) << row.error;
        EXPECT_NE(run.err.find(row.error), std::string::npos) << run.err;
    }
}

// Applied right after, the minimum profile leaves every requirement at least below recommended
// (exit 0 or 2, never 1), the recommended one passes (exit 0).
TEST(MachineProfile, PrintedProfilePassesOnThisMachine)
{
    EXPECT_NE(PrintAndApply("minimum", {}).status, 1);
    const HostRun recommended = PrintAndApply("recommended", {});
    EXPECT_EQ(recommended.status, 0) << recommended.out;
}

TEST(MachineProfile, PrintedProfilePassesOnARecordedTree)
{
    TemporaryDirectory tree;
    const std::string archive = std::string(DETECTIONAPI_SOURCE_DIR) + "/tests/data/machines/16em64t-4s2c2t.tar.bz2";
    const HostRun unpacked = RunProgram("/bin/tar", {"-xjf", archive, "-C", tree.Path().string()});
    ASSERT_EQ(unpacked.status, 0) << unpacked.err;
    const std::vector<std::string> root = {"DETECTIONAPI_SYSROOT=" + (tree.Path() / "16em64t-4s2c2t").string()};
    const HostRun minimum = PrintAndApply("minimum", root);
    EXPECT_NE(minimum.status, 1) << minimum.out;
    // 16 processors of the recorded machine, not this one's, and levels that do not contradict.
    EXPECT_NE(minimum.out.find("(minimum 16, recommended 16 logical processors)"), std::string::npos) << minimum.out;
    const HostRun recommended = PrintAndApply("recommended", root);
    EXPECT_EQ(recommended.status, 0) << recommended.out;
}
