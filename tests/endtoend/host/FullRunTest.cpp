// A host driving a whole detection through the library's exported entry points, in a directory
// laid out like an installation: the library, two test modules and two interpreter modules, one
// of each kind in a sub-directory:
//   display.tst       DisplayTest (200, version 2), depends on MemoryTest, reads what it stored
//   sub/memory.tst    MemoryTest (100, version 1)
//   system.intr       SystemInterpreter (10, version 3): memory below recommended; exposes a list
//   sub/display.intr  DisplayInterpreter (11, version 4): display width passes; exposes a list

#include "LogFile.h"

#include "detectionapi/core/Exception.h"
#include "detectionapi/frontend/DetectionAPI.h"
#include "detectionapi/frontend/IApplication.h"
#include "detectionapi/interpretation/Information.h"
#include "detectionapi/interpretation/InformationInt.h"
#include "detectionapi/localization/LocalizedString.h"
#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/parameters/ParameterParameterList.h"
#include "detectionapi/testexecution/TestManager.h"

#include "pluginmanager/fixtures/Journal.h"
#include "support/HostDatabase.h"
#include "support/KeptRecord.h"
#include "support/ScriptedInterpreter.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;
using Journal = std::vector<std::string>;
using Records = std::vector<Information*>;

// Every module released when an application goes: all interpreter modules before any test
// module, each kind in registration order, descriptors before modules.
const Journal ReleaseOrder = {
    "system.intr: Release SystemInterpreter",
    "display.intr: Release DisplayInterpreter",
    "system.intr: ShutDown",
    "system.intr: unloaded",
    "display.intr: ShutDown",
    "display.intr: unloaded",
    "display.tst: Release DisplayTest",
    "memory.tst: Release MemoryTest",
    "display.tst: ShutDown",
    "display.tst: unloaded",
    "memory.tst: ShutDown",
    "memory.tst: unloaded",
};

const char* const Listing = "display.memoryseen\t512\ndisplay.width\t1920\nmemory.size\t512\nos.name\tLinux\n";

// The log of one run after loading. The listing lines carry their own line feed.
const Lines RunLog = {
    "-Detection::Application- Clearing result database.",
    "-Detection::Application- Running tests...",
    "-Detection::TestManager- Test(ID=100 Name=MemoryTest Version=1) ran with success.",
    "-Detection::TestManager- Test(ID=200 Name=DisplayTest Version=2) ran with success.",
    "-Detection::Application- Finished running tests.",
    "-Detection::Application- Interpreting results...",
    "-Detection::InterpreterManager- Interpreter(ID=10 Name=SystemInterpreter Version=3) ran with success.",
    "-Detection::InterpreterManager- Interpreter(ID=11 Name=DisplayInterpreter Version=4) ran with success.",
    "-Detection::Application- Finished interpretation.",
    "-- display.memoryseen\t512\n",
    "-- display.width\t1920\n",
    "-- memory.size\t512\n",
    "-- os.name\tLinux\n",
};

class FullScenario : public ::testing::Test
{
protected:
    void SetUp() override { FixtureJournal::Take(); }
    void TearDown() override
    {
        CloseDetectionAPI();
        FixtureJournal::Take();
    }

    // The answer of the started API's interpreters to query, from the first or the second buffer.
    static std::string Ask(const char* query, bool secondBuffer = false, ETestResult* result = nullptr)
    {
        char first[256] = "";
        char second[256] = "";
        ETestResult ignored = TestNotEvaluated;
        QueryInfo(query, first, sizeof first, second, sizeof second, result != nullptr ? result : &ignored);
        return secondBuffer ? second : first;
    }

    std::string LogPath() const { return (m_Files.Path() / "detection.log").string(); }

    TemporaryDirectory m_Files;
};

TEST_F(FullScenario, AStartedDetectionLogsEveryStepAndAnswersQueries)
{
    const std::string ini = m_Files.Write("local.ini", "[localization]\nyes=Oui\n");
    ETestResult verdict = TestNotEvaluated;

    StartDetectionAPI(&verdict, LogPath().c_str(), ini.c_str());

    EXPECT_EQ(verdict, TestBelowRecommended);
    // Each interpreter gets its own copies: the first one's changes to them do not reach the
    // second. Both write through the same buffers and verdict pointer.
    ETestResult result = TestNotEvaluated;
    EXPECT_EQ(Ask("count", false, &result), "SystemInterpreter(req=2,inf=2);DisplayInterpreter(req=2,inf=2);");
    EXPECT_EQ(result, TestBelowRecommended);
    EXPECT_EQ(Ask("localized:yes", true), "Oui");

    FixtureJournal::Take();
    CloseDetectionAPI();
    EXPECT_EQ(FixtureJournal::Take(), ReleaseOrder);
    EXPECT_EQ(ReadLogMessages(LogPath()), RunLog);
}

TEST_F(FullScenario, EmptyAndNullPathsAreNotGiven)
{
    const std::string ini = m_Files.Write("kept.ini", "[localization]\nyes=Ja\n");
    for (const char* path : {"", static_cast<const char*>(nullptr)})
    {
        SetIniPath(ini);
        ETestResult verdict = TestNotEvaluated;

        StartDetectionAPI(&verdict, path, path);

        EXPECT_EQ(verdict, TestBelowRecommended);
        EXPECT_EQ(Ask("localized:yes", true), "Ja");  // the localization file stays as it was
        CloseDetectionAPI();
    }
}

TEST_F(FullScenario, APrivateApplicationRunsStepByStep)
{
    class CountingObserver : public Detection::TestManager::TestObserver
    {
    public:
        void OnTestCompleted(Detection::TestManager* manager) override { seen.push_back(manager->GetNumTestCompleted()); }
        std::vector<int> seen;
    } observer;
    Detection::IApplication* application = nullptr;
    CreateApplication(&application);
    ASSERT_NE(application, nullptr);
    application->UseDefaultLogOutput(LogPath().c_str());
    application->AddTestObserver(&observer);

    application->LoadTestDLLs();
    application->LoadInterpreterDLLs();
    EXPECT_EQ(application->GetLoadedPluginsInfo(),
              "SystemInterpreter , V.3\r\nDisplayInterpreter , V.4\r\nDisplayTest , V.2\r\nMemoryTest , V.1\r\n");
    application->Run();

    EXPECT_EQ(application->GetTestResult(), TestBelowRecommended);
    EXPECT_EQ(observer.seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(application->Output(), Listing);

    // The records of both interpreters, in the order they were appended.
    const struct
    {
        const char* tag;
        EInformationType type;
        ETestResult verdict;
        std::string value;
    } requirements[] = {{"memory", InformationTypeMinimumRecommendedInt, TestBelowRecommended, "512"},
                        {"display width", InformationTypeRequirementInt, TestPassed, "1920"}},
      information[] = {{"os", InformationTypeString, TestNotEvaluated, "Linux"},
                       {"display present", InformationTypeBool, TestNotEvaluated, GetLocalizedString("yes")}};
    const Records gotRequirements = application->GetRequirementList();
    const Records gotInformation = application->GetInformationList();
    ASSERT_EQ(gotRequirements.size(), 2u);
    ASSERT_EQ(gotInformation.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        for (const auto& [record, expected] : {std::pair{gotRequirements[i], requirements[i]},
                                               std::pair{gotInformation[i], information[i]}})
        {
            EXPECT_EQ(record->GetTagName(), expected.tag);
            EXPECT_EQ(record->GetType(), expected.type) << expected.tag;
            EXPECT_EQ(record->GetTestResult(), expected.verdict) << expected.tag;
            EXPECT_EQ(record->GetValueString(), expected.value) << expected.tag;
        }
    }

    // One entry per interpreter list, numbered in interpretation order.
    ParameterList* collected = application->GetParameterList();
    ASSERT_EQ(collected->GetNumParameters(), 2u);
    const char* const names[][2] = {{"system settings", "minimum memory"}, {"display settings", "windowed"}};
    for (int i = 0; i < 2; ++i)
    {
        Parameter* entry = collected->GetParameter(i);
        EXPECT_EQ(entry->GetParameterID(), static_cast<unsigned int>(i));
        ASSERT_EQ(entry->Type(), ParameterTypeParameterList);
        ParameterList* nested = nullptr;
        static_cast<ParameterParameterList*>(entry)->GetValue(nested);
        ASSERT_NE(nested, nullptr);
        EXPECT_EQ(nested->GetName(), names[i][0]);
        ASSERT_EQ(nested->GetNumParameters(), 1u);
        EXPECT_STREQ(nested->GetParameter(0)->GetName(), names[i][1]);
    }

    FixtureJournal::Take();
    application->Save();
    EXPECT_EQ(FixtureJournal::Take(), (Journal{"system.intr: SaveResults SystemInterpreter",
                                               "display.intr: SaveResults DisplayInterpreter"}));
    EXPECT_TRUE(application->WriteVideoSettings());
    EXPECT_EQ(FixtureJournal::Take(), (Journal{"system.intr: WriteRecommendedVideoSettings SystemInterpreter"}));

    ReleaseApplication(&application);
    EXPECT_EQ(application, nullptr);
    EXPECT_EQ(FixtureJournal::Take(), ReleaseOrder);
    EXPECT_EQ(ReadLogMessages(LogPath()), RunLog);
}

TEST_F(FullScenario, RecordsOfAHostInterpreterJoinTheVerdictOfTheModules)
{
    // The modules' own requirements are below recommended and passed.
    const struct
    {
        std::vector<ETestResult> added;
        ETestResult expected;
    } cases[] = {
        {{}, TestBelowRecommended},
        {{TestNotEvaluated, TestPassed}, TestBelowRecommended},
        {{TestFailed}, TestFailed},
    };
    for (const auto& row : cases)
    {
        std::vector<KeptRecord<InformationInt>> added;
        for (const ETestResult verdict : row.added)
            added.emplace_back("host requirement", 1).SetTestResult(verdict);
        ScriptedInterpreter judge(50, "HostJudge", 1, nullptr);
        judge.interpret = [&](const Detection::IResultDatabase*, Records* requirements, Records*) {
            for (InformationInt& record : added)
                requirements->push_back(&record);
        };
        Detection::IApplication* application = nullptr;
        CreateApplication(&application);
        application->LoadTestDLLs();
        application->LoadInterpreterDLLs();
        application->RegisterInterpreter(&judge);

        application->Run();

        EXPECT_EQ(application->GetTestResult(), row.expected) << "case " << (&row - cases);
        EXPECT_EQ(application->GetRequirementList().size(), 2 + row.added.size());
        ReleaseApplication(&application);
    }
}

TEST_F(FullScenario, AHostDatabaseReceivesTheResultsAndStaysTheHosts)
{
    HostDatabase database;
    Detection::IApplication* application = nullptr;
    CreateApplication(&application);
    application->SetResultDatabase(&database);
    application->SetResultDatabase(nullptr);  // ignored
    application->LoadTestDLLs();
    application->LoadInterpreterDLLs();

    application->Run();

    // The interpreters judged what the tests stored in the host's database.
    EXPECT_EQ(application->GetTestResult(), TestBelowRecommended);
    EXPECT_EQ(application->Output(), Listing);
    ReleaseApplication(&application);
    EXPECT_EQ(database.Output(), Listing);
    EXPECT_EQ(database.journal, (Journal{"Clear", "OutputToLog"}));
}

TEST_F(FullScenario, TheStartedApiMovesBetweenItsStates)
{
    // Closed: closing does nothing, however often.
    CloseDetectionAPI();
    CloseDetectionAPI();
    // A query while closed makes an application without plug-ins: nobody answers, and closing
    // again leaves it in place.
    EXPECT_EQ(Ask("count"), "");
    CloseDetectionAPI();
    EXPECT_EQ(Ask("count"), "");
    EXPECT_EQ(FixtureJournal::Take(), Journal{}) << "no module was loaded";

    // A start replaces that application with one that runs the detection.
    ETestResult verdict = TestNotEvaluated;
    StartDetectionAPI(&verdict, "", "");
    EXPECT_EQ(verdict, TestBelowRecommended);
    EXPECT_EQ(Ask("count"), "SystemInterpreter(req=2,inf=2);DisplayInterpreter(req=2,inf=2);");

    // Closing from open releases everything; a query afterwards starts from nothing again.
    FixtureJournal::Take();
    CloseDetectionAPI();
    EXPECT_EQ(FixtureJournal::Take(), ReleaseOrder);
    EXPECT_EQ(Ask("count"), "");

    // Leave nothing behind: the application the query made goes with the next start.
    StartDetectionAPI(&verdict, "", "");
    CloseDetectionAPI();
}

TEST_F(FullScenario, StartingAgainReleasesTheEarlierDetectionBeforeRunningAFreshOne)
{
    ETestResult verdict = TestNotEvaluated;
    StartDetectionAPI(&verdict, "", "");
    FixtureJournal::Take();

    verdict = TestNotEvaluated;
    StartDetectionAPI(&verdict, "", "");

    const Journal restarted = FixtureJournal::Take();
    ASSERT_GT(restarted.size(), ReleaseOrder.size());
    EXPECT_EQ(Journal(restarted.begin(), restarted.begin() + ReleaseOrder.size()), ReleaseOrder);
    EXPECT_EQ(restarted[ReleaseOrder.size()], "display.tst: Initialize") << "the fresh application loads anew";
    EXPECT_EQ(verdict, TestBelowRecommended);
    EXPECT_EQ(Ask("count"), "SystemInterpreter(req=2,inf=2);DisplayInterpreter(req=2,inf=2);");

    CloseDetectionAPI();
    EXPECT_EQ(FixtureJournal::Take(), ReleaseOrder);
}
}  // namespace
