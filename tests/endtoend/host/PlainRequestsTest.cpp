// A module without the hook is unchanged: with plain.intr (31) alone beside echo.tst (300),
// nothing is asked, no request key appears, and the run logs what it always logged.

#include "LogFile.h"

#include "detectionapi/frontend/DetectionAPI.h"
#include "detectionapi/frontend/IApplication.h"

#include "pluginmanager/fixtures/Journal.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

TEST(PlainRequestsScenario, AModuleWithoutTheHookIsAskedNothing)
{
    TemporaryDirectory files;
    const std::string log = (files.Path() / "detection.log").string();
    Detection::IApplication* application = nullptr;
    CreateApplication(&application);
    ASSERT_NE(application, nullptr);
    application->UseDefaultLogOutput(log.c_str());
    application->LoadTestDLLs();
    application->LoadInterpreterDLLs();
    FixtureJournal::Take();

    application->Run();

    EXPECT_EQ(FixtureJournal::Take(), (std::vector<std::string>{"plain.intr: interprets echo.seen=none"}));
    EXPECT_EQ(application->Output(), "echo.seen\tnone\n");
    ReleaseApplication(&application);
    const std::vector<std::string> messages = ReadLogMessages(log);
    const auto cleared =
        std::find(messages.begin(), messages.end(), "-Detection::Application- Clearing result database.");
    ASSERT_NE(cleared, messages.end());
    ASSERT_NE(cleared + 1, messages.end());
    EXPECT_EQ(cleared[1], "-Detection::Application- Running tests...");
}
