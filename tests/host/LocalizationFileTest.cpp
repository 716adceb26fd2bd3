// The shipped localization file names every record the shipped interpreter can make, and every
// word and heading the host looks up.
#include "plugins/MachineResults.h"

#include "SystemInterpretation.h"

#include "detectionapi/platform/ProfileString.h"
#include "detectionapi/resultdatabase/internal/ResultDatabase.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
bool HasEntry(const std::string& key)
{
    const std::string absent = "\x01(absent)";
    return Platform::ReadProfileString("localization", key, absent, 1024, SHIPPED_INI) != absent;
}
}  // namespace

TEST(LocalizationFile, NamesEveryRecordOfTheSystemInterpreter)
{
    // A machine with eight adapters and monitors, the most the file names one by one, with two
    // kinds of cores, in a container that may use part of it.
    MachineResults results = DesktopResults();
    results["cpu.cores.usable"] = "2";
    results["cpu.cores.performance"] = "6";
    results["cpu.cores.efficiency"] = "2";
    results["memory.usable.mib"] = "4096";
    results["gpu.count"] = "8";
    results["monitor.count"] = "8";
    for (int i = 0; i < 8; ++i)
    {
        results["gpu" + std::to_string(i) + ".name"] = "adapter";
        results["monitor" + std::to_string(i) + ".gpu"] = "0";
    }
    Detection::ResultDatabase database;
    Load(database, results);
    SystemInterpreter::RecordKeeper keeper;
    std::vector<Information*> requirements;
    std::vector<Information*> information;
    SystemInterpreter::InterpretSystem(database, SystemInterpreter::Thresholds(), keeper, requirements, information);

    std::set<std::string> tags;
    for (const auto* list : {&requirements, &information})
        for (Information* record : *list)
            tags.insert(record->GetTagName());
    ASSERT_EQ(tags.count("DisplayAdapter7"), 1u);
    ASSERT_EQ(tags.count("VideoMemoryRequirement"), 1u);
    ASSERT_EQ(tags.count("UsableMemory"), 1u);
    ASSERT_EQ(tags.count("EfficiencyCores"), 1u);
    for (const std::string& tag : tags)
        EXPECT_TRUE(HasEntry(tag)) << tag;
}

TEST(LocalizationFile, NamesTheWordsAndHeadingsTheHostAndRecordsUse)
{
    for (const char* key : {"yes", "no", "unknown", "missing", "TestPassed", "TestFailed", "TestBelowRecommended",
                            "TestNotEvaluated", "InformationHeading", "RequirementsHeading", "OverallVerdict",
                            "PluginsHeading", "ResultsHeading", "ResultsSaved", "VideoSettingsWritten", "NoVideoSettings",
                            "DetectionFailed"})
        EXPECT_TRUE(HasEntry(key)) << key;
}
