// The capability score requirements of the system interpreter: asked for only when a level is
// set, judged with their spread shown, and not judged across score versions.
#include "MachineResults.h"
#include "SystemInterpretation.h"
#include "Thresholds.h"

#include "detectionapi/interpretation/RecordDescription.h"
#include "detectionapi/resultdatabase/internal/ResultDatabase.h"

#include <gtest/gtest.h>

using namespace SystemInterpreter;

namespace
{
// The desktop with the scores benchmark.tst stores when asked.
MachineResults ScoredResults()
{
    MachineResults results = DesktopResults();
    // The IOPS figure is left out on purpose: only its "unknown." reason is stored, which
    // MissingFigureIsNotEvaluatedWithItsReason relies on. The other figures each come with a
    // spread in percent.
    const MachineResults scores = {
        {"cpu.score.version", "1"},          {"cpu.score.single", "1840"},     {"cpu.score.single.spread", "3"},
        {"cpu.score.multi", "14000"},        {"cpu.score.multi.spread", "7"},  {"memory.bandwidth.mibs", "9000"},
        {"memory.bandwidth.mibs.spread", "4"}, {"storage.install.read.mibs", "700"},
        {"storage.install.read.mibs.spread", "12"},
        {"unknown.storage.install.iops", "the file system does not read past the page cache (O_DIRECT): Invalid argument"}};
    // insert leaves a key that is already there untouched, so a score that DesktopResults held
    // itself would win over the one listed here.
    results.insert(scores.begin(), scores.end());
    return results;
}

// One interpretation, run by the constructor, with its outputs kept as members so that a test can
// look up records for as long as the object is in scope.
struct Judged
{
    // Passed to InterpretSystem beside the two lists of raw pointers. Declared before them, it is
    // destroyed after them.
    RecordKeeper keeper;
    std::vector<Information*> requirements;
    std::vector<Information*> information;
    Summary summary;

    Judged(const MachineResults& results, const Thresholds& thresholds)
    {
        // Gone when the constructor returns, so what a test later reads from the records must not
        // depend on the database.
        Detection::ResultDatabase database;
        Load(database, results);
        summary = InterpretSystem(database, thresholds, keeper, requirements, information);
    }
};

// Builds thresholds from texts, with "none" for a level that is not wanted. The arguments do not
// all reach the same kind of level: single sets both the minimum and the recommended one, multi,
// memory and iops only the minimum, and read only the recommended one. Fields not assigned here
// keep their defaults.
Thresholds Levels(const char* single, const char* multi, const char* memory, const char* read, const char* iops)
{
    Thresholds thresholds;
    thresholds.minimumCpuScoreSingle = single;
    thresholds.recommendedCpuScoreSingle = single;
    thresholds.minimumCpuScoreMulti = multi;
    thresholds.minimumMemoryBandwidthMiBs = memory;
    thresholds.recommendedStorageReadMiBs = read;
    thresholds.minimumStorageIops = iops;
    return thresholds;
}
}  // namespace

// Covers both halves of the rule: default thresholds ask for no score test, and scores that are
// present anyway lead to no requirement record.
TEST(ScoreRequirements, NoLevelAsksForNothingAndMakesNoRecord)
{
    const Thresholds defaults;
    const ScoreRequests asks = AsksForScores(defaults);
    EXPECT_FALSE(asks.cpu || asks.memory || asks.storage);
    // Even where a run has scores (another interpreter asked), no level means no requirement.
    Judged run(ScoredResults(), defaults);
    // Only the requirements list is searched; whether a figure shows up as information is the
    // subject of LevelsOfNothingShowTheFigureAsInformation.
    for (const char* tag : {"CpuScoreRequirement", "CpuScoreMultiRequirement", "MemoryBandwidthRequirement",
                            "StorageSpeedRequirement", "StorageIopsRequirement"})
        EXPECT_EQ(FindRecord(run.requirements, tag), nullptr) << tag;
}

// Each of the first three rows sets levels for one group and expects the other two groups to stay
// unasked, so a level that triggers a foreign test fails here.
TEST(ScoreRequirements, EachLevelAsksForItsOwnTest)
{
    struct Row
    {
        Thresholds thresholds;
        bool cpu, memory, storage;
    };
    // No level is set here: the flag alone must ask for all three groups.
    Thresholds measure;
    measure.measureScores = true;
    // The memory row uses "0" to show that a level of zero is still a level and asks for the test;
    // only "none" does not. The storage row gets there through the IOPS level alone.
    const Row rows[] = {
        {Levels("100", "none", "none", "none", "none"), true, false, false},
        {Levels("none", "none", "0", "none", "none"), false, true, false},
        {Levels("none", "none", "none", "none", "5"), false, false, true},
        {measure, true, true, true},
    };
    for (const Row& row : rows)
    {
        const ScoreRequests asks = AsksForScores(row.thresholds);
        EXPECT_EQ(asks.cpu, row.cpu);
        EXPECT_EQ(asks.memory, row.memory);
        EXPECT_EQ(asks.storage, row.storage);
    }
}

// Runs a fresh interpretation for each row and compares the verdict and the whole description
// text, so a change of wording, order or unit in the description has to be made here too.
TEST(ScoreRequirements, JudgedAgainstBothLevelsWithTheSpreadShown)
{
    struct Row
    {
        const char* what;
        Thresholds thresholds;
        const char* tag;
        ETestResult verdict;
        const char* description;
    };
    // Set by hand because Levels has no argument for the recommended multi score. The stored 14000
    // lies between 10000 and 20000, so the minimum is met and the recommended level is not.
    Thresholds between = Levels("none", "none", "none", "none", "none");
    between.minimumCpuScoreMulti = "10000";
    between.recommendedCpuScoreMulti = "20000";
    // The spread is shown but does not soften the verdict. A score of 1840 passes a level of 1840,
    // as equality is enough, but fails 1841, though 3 % more would be about 1895. Likewise 9000
    // fails 9001 despite its 4 %. With no minimum set, 700 against a recommended 800 is only below
    // recommended, not failed.
    const Row rows[] = {
        {"single met", Levels("1840", "none", "none", "none", "none"), "CpuScoreRequirement", TestPassed,
         "minimum 1840, recommended 1840; 1840 ± 3 %"},
        {"single one short", Levels("1841", "none", "none", "none", "none"), "CpuScoreRequirement", TestFailed,
         "minimum 1841, recommended 1841; 1840 ± 3 %"},
        {"multi between the levels", between, "CpuScoreMultiRequirement", TestBelowRecommended,
         "minimum 10000, recommended 20000; 14000 ± 7 %"},
        {"memory short", Levels("none", "none", "9001", "none", "none"), "MemoryBandwidthRequirement", TestFailed,
         "minimum 9001, recommended none; 9000 ± 4 %"},
        {"read below the recommended level only", Levels("none", "none", "none", "800", "none"),
         "StorageSpeedRequirement", TestBelowRecommended, "minimum none, recommended 800; 700 ± 12 %"},
    };
    for (const Row& row : rows)
    {
        // Names the row in every failure message below, as the checks themselves look alike for
        // all rows.
        SCOPED_TRACE(row.what);
        Judged run(ScoredResults(), row.thresholds);
        Information* record = FindRecord(run.requirements, row.tag);
        // The next lines dereference the record, so a missing one has to end the test here instead
        // of being merely noted.
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetTestResult(), row.verdict);
        EXPECT_EQ(record->GetDescriptionString(), row.description);
        const RecordDescription* description = GetRecordDescription(*record);
        ASSERT_NE(description, nullptr);
        EXPECT_FALSE(description->minimumParameter.empty());
        EXPECT_TRUE(description->number.has_value());
    }
}

// Scores of different versions must not be compared at all, whichever way the numbers would fall.
TEST(ScoreRequirements, OtherScoreVersionIsNotEvaluatedWithTheReason)
{
    // The stored 1840 and 14000 both exceed 1000, so a plain comparison would pass. Only the
    // version, 2 here against the stored 1, can lead to the expected verdict.
    Thresholds thresholds = Levels("1000", "1000", "none", "none", "none");
    thresholds.cpuScoreVersion = 2;
    Judged run(ScoredResults(), thresholds);
    for (const char* tag : {"CpuScoreRequirement", "CpuScoreMultiRequirement"})
    {
        Information* record = FindRecord(run.requirements, tag);
        ASSERT_NE(record, nullptr) << tag;
        EXPECT_EQ(record->GetTestResult(), TestNotEvaluated) << tag;
        // The text has to name both versions, the one the thresholds are for and the one the
        // machine's scores have.
        EXPECT_NE(record->GetDescriptionString().find("score version 2, this machine's scores of version 1"),
                  std::string::npos)
            << record->GetDescriptionString();
        EXPECT_NE(GetRecordDescription(*record)->note.find("not comparable"), std::string::npos);
    }
}

TEST(ScoreRequirements, MissingFigureIsNotEvaluatedWithItsReason)
{
    // A level of 100 is set, but the results hold a reason in place of the figure, so there is
    // nothing to compare it with.
    Judged run(ScoredResults(), Levels("none", "none", "none", "none", "100"));
    Information* record = FindRecord(run.requirements, "StorageIopsRequirement");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetTestResult(), TestNotEvaluated);
    // This word occurs in the stored reason, so finding it shows that the reason was carried into
    // the description.
    EXPECT_NE(record->GetDescriptionString().find("O_DIRECT"), std::string::npos) << record->GetDescriptionString();
}

// With measureScores set and no level, the figure moves from the requirements to the information
// list under the same tag. Both lists are checked, so a record in the wrong one, or in both,
// fails.
TEST(ScoreRequirements, LevelsOfNothingShowTheFigureAsInformation)
{
    Thresholds measure;
    measure.measureScores = true;
    Judged run(ScoredResults(), measure);
    EXPECT_EQ(FindRecord(run.requirements, "CpuScoreRequirement"), nullptr);
    Information* record = FindRecord(run.information, "CpuScoreRequirement");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetValueString(), "1840");
    // It still names its parameters, so that a profile can be taken from it.
    EXPECT_EQ(GetRecordDescription(*record)->minimumParameter, "system.MinimumCpuScoreSingle");
    EXPECT_EQ(GetRecordDescription(*record)->recommendedParameter, "system.RecommendedCpuScoreSingle");
}

// An empty text is accepted like "none". Numbers may have up to nine digits: 999999999 is taken,
// 1000000000 is not.
TEST(ScoreRequirements, LevelTextsAreNoneOrWholeNumbers)
{
    for (const char* good : {"none", "", "0", "1840", "999999999"})
        EXPECT_TRUE(IsScoreLevel(good)) << good;
    // A sign, a decimal point, a leading space and an exponent are each refused, so the text has
    // to consist of digits alone.
    for (const char* bad : {"fast", "-5", "1840.5", " 1840", "1e3", "1000000000"})
        EXPECT_FALSE(IsScoreLevel(bad)) << bad;
}
