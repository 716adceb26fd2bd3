// Requests travel from an interpreter module to the tests inside the library. The scenario:
//   echo.tst     EchoTest (300): stores every value of "request.echo" as "echo.seen"
//   asking.intr  (30) writes "request.echo" = its "Level" setting through its writeRequests hook
//   plain.intr   (31) the same interpreter without the hook: asks for nothing

#include "detectionapi/frontend/DetectionAPI.h"
#include "detectionapi/frontend/IApplication.h"
#include "detectionapi/interpretation/Information.h"
#include "detectionapi/interpretation/RecordDescription.h"
#include "detectionapi/parameters/Parameter.h"
#include "detectionapi/parameters/ParameterList.h"

#include "pluginmanager/fixtures/Journal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Journal = std::vector<std::string>;

class RequestsScenario : public ::testing::Test
{
protected:
    void SetUp() override { FixtureJournal::Take(); }
    void TearDown() override
    {
        ReleaseApplication(&m_Application);
        CloseDetectionAPI();
        FixtureJournal::Take();
    }

    // Loads everything and sets asking.intr's level through the readied instances, as a host
    // applying a profile does.
    void Start(const std::string& level)
    {
        CreateApplication(&m_Application);
        ASSERT_NE(m_Application, nullptr);
        m_Application->LoadTestDLLs();
        m_Application->LoadInterpreterDLLs();
        ParameterList* lists = m_Application->PrepareInterpreters();
        ASSERT_NE(lists, nullptr);
        ASSERT_GE(lists->GetNumParameters(), 1u);
        auto* asking = static_cast<ParameterList*>(lists->GetParameter(0)->GetVariablePointer());
        ASSERT_NE(asking, nullptr);
        asking->GetParameter(0)->SetValue(level.c_str(), static_cast<unsigned int>(level.size() + 1));
        FixtureJournal::Take();
    }

    Detection::IApplication* m_Application = nullptr;
};

TEST_F(RequestsScenario, TheTestsReadWhatTheInterpreterAskedWithTheHostsSettings)
{
    Start("high");
    m_Application->Run();

    // The hook ran before the test, refused every malformed name, and the request is in the
    // listing beside the results.
    EXPECT_EQ(FixtureJournal::Take(), (Journal{"asking.intr: writeRequests", "asking.intr: interprets echo.seen=high",
                                               "plain.intr: interprets echo.seen=high"}));
    EXPECT_NE(m_Application->Output().find("request.echo\thigh\n"), std::string::npos) << m_Application->Output();

    // A second run starts from a cleared database: asked once again, not twice.
    m_Application->Run();
    EXPECT_EQ(FixtureJournal::Take(), (Journal{"asking.intr: writeRequests", "asking.intr: interprets echo.seen=high",
                                               "plain.intr: interprets echo.seen=high"}));
}

TEST_F(RequestsScenario, RecordsCarryTheirDescriptionsToTheHost)
{
    Start("low");
    m_Application->Run();

    const std::vector<Information*> records = m_Application->GetInformationList();
    ASSERT_EQ(records.size(), 2u);
    for (const auto& [record, module] : {std::pair{records[0], "asking.intr"}, std::pair{records[1], "plain.intr"}})
    {
        SCOPED_TRACE(module);
        const RecordDescription* description = GetRecordDescription(*record);
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(description->group, "echo");
        EXPECT_EQ(description->note, std::string("asked by ") + module);
        EXPECT_FALSE(description->number.has_value());
    }
}

TEST_F(RequestsScenario, ABlindRunAsksToo)
{
    ETestResult verdict = TestNotEvaluated;
    StartDetectionAPI(&verdict, nullptr, nullptr);

    const Journal journal = FixtureJournal::Take();
    const Journal expected = {"asking.intr: writeRequests", "asking.intr: interprets echo.seen=low",
                              "plain.intr: interprets echo.seen=low"};
    // Loading journals nothing of these modules; the run is the journal's end.
    ASSERT_GE(journal.size(), expected.size());
    EXPECT_EQ(Journal(journal.end() - static_cast<std::ptrdiff_t>(expected.size()), journal.end()), expected);
    EXPECT_EQ(verdict, TestPassed);
}
}  // namespace
