// Loading real test modules: where the manager looks, a module whose tests it orders, and the
// files that fail to load.
#include "../support/PlatformRules.h"
#include "../support/TemporaryDirectory.h"
#include "Scenario.h"

#include "detectionapi/frontend/Exception.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string Fixtures(const std::string& name)
{
    return std::string(FIXTURE_MODULES) + "/" + name;
}

const std::string LoadFailed = "The application exited because it failed to load the following library:\r\n";

// The message of the DLLLoadFailedException that LoadTests throws, or a failure.
std::string LoadFailureMessage(Scenario& scenario)
{
    try
    {
        scenario.manager.LoadTests();
    }
    catch (const Detection::DLLLoadFailedException& e)
    {
        return e.GetErrorMsg();
    }
    ADD_FAILURE() << "no DLLLoadFailedException thrown";
    return "";
}
}  // namespace

TEST(GetSearchPatterns, LooksForTestModulesBelowTheLibrarysOwnDirectory)
{
    TestableManager manager;
    const PluginManagerAPI::SearchPatternList patterns = manager.OwnSearchPatterns();
    ASSERT_EQ(patterns.GetCount(), 1u);
    EXPECT_EQ(patterns.GetAt(0).GetDirectory(),
              PlatformRules::SearchDirectory(PlatformRules::LoaderName(DETECTIONAPI_LIBRARY_DIR)));
    EXPECT_EQ(patterns.GetAt(0).GetPattern(), "*.tst");
    EXPECT_TRUE(patterns.GetAt(0).IsRecursive());
}

TEST(LoadTests, LoadsTheModulesTestsAndOrdersThem)
{
    Scenario scenario;
    scenario.manager.scanDirectory = Fixtures("good");
    scenario.manager.LoadTests();
    EXPECT_EQ(scenario.manager.GetNumTests(), 2);
    scenario.manager.RunTests(nullptr);
    EXPECT_EQ(scenario.LogLines(),
              (Strings{"4 Detection::TestManager: Test(ID=901 Name=first Version=3) ran with success.",
                       "4 Detection::TestManager: Test(ID=902 Name=second Version=3) ran with success."}));
}

TEST(LoadTests, EndsAtTheFirstModuleThatFailsToLoad)
{
    // Files are taken in name order: the first failure ends the whole loading, so the second file
    // is never looked at. The percent signs show that the path is logged as data.
    TemporaryDirectory directory;
    directory.Write("a%%d broken.tst", "not a module\n");
    directory.Write("b broken.tst", "not a module either\n");
    const std::string broken = PlatformRules::SearchDirectory(directory.Path().string()) + "a%%d broken.tst";
    Scenario scenario;
    scenario.manager.scanDirectory = directory.Path().string();
    EXPECT_EQ(LoadFailureMessage(scenario), LoadFailed + broken);
    EXPECT_EQ(scenario.LogLines(), (Strings{"4 Detection::TestManager: Failed to load the following dll: " + broken}));
    EXPECT_EQ(scenario.manager.GetNumTests(), 0);
}

TEST(LoadTests, RefusesAModuleOfAnotherInterfaceVersion)
{
    Scenario scenario;
    scenario.manager.scanDirectory = Fixtures("version");
    const std::string path = PlatformRules::SearchDirectory(Fixtures("version")) + "version111.tst";
    EXPECT_EQ(LoadFailureMessage(scenario), LoadFailed + path);
    EXPECT_EQ(scenario.LogLines(), (Strings{"4 Detection::TestManager: Failed to load the following dll: " + path}));
}
