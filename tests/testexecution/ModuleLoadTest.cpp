// Loading real test modules: where the manager looks, a module whose tests it orders, and the
// files that fail to load.
#include "../support/PlatformRules.h"
#include "../support/ScopedEnvironment.h"
#include "../support/TemporaryDirectory.h"
#include "Scenario.h"

#include "detectionapi/frontend/Exception.h"
#include "detectionapi/pluginmanager/IPluginDescriptor.h"
#include "detectionapi/pluginmanager/PluginIterator.h"

#include <gtest/gtest.h>

#include <optional>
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

// The folders as one DETECTIONAPI_PLUGIN_PATH value, joined by the platform's list separator.
std::string PluginPath(const Strings& folders)
{
    std::string text;
    for (const std::string& folder : folders)
        text += (text.empty() ? "" : std::string(1, PlatformRules::kOnWindows ? ';' : ':')) + folder;
    return text;
}

// The names of the registered descriptors, in registration order.
Strings RegisteredNames(PluginManagerAPI::PluginManager& manager)
{
    Strings names;
    PluginManagerAPI::PluginIterator* iterator = manager.CreateIterator();
    for (PluginManagerAPI::IPluginDescriptor* descriptor = iterator->First(); descriptor != nullptr;
         descriptor = iterator->Next())
        names.push_back(descriptor->GetName());
    manager.ReleaseIterator(iterator);
    return names;
}

// What a manager scanning its own patterns registers under the given DETECTIONAPI_PLUGIN_PATH.
Strings NamesLoadedWith(const std::optional<std::string>& pluginPath)
{
    const ScopedEnvironment variable("DETECTIONAPI_PLUGIN_PATH", pluginPath);
    Scenario scenario;
    scenario.manager.ownPatterns = true;
    scenario.manager.LoadTests();
    return RegisteredNames(scenario.manager);
}
}  // namespace

TEST(GetSearchPatterns, LooksForTestModulesBelowTheLibrarysOwnDirectory)
{
    const ScopedEnvironment noPluginPath("DETECTIONAPI_PLUGIN_PATH", std::nullopt);
    TestableManager manager;
    const PluginManagerAPI::SearchPatternList patterns = manager.OwnSearchPatterns();
    ASSERT_EQ(patterns.GetCount(), 1u);
    EXPECT_EQ(patterns.GetAt(0).GetDirectory(),
              PlatformRules::SearchDirectory(PlatformRules::LoaderName(DETECTIONAPI_LIBRARY_DIR)));
    EXPECT_EQ(patterns.GetAt(0).GetPattern(), "*.tst");
    EXPECT_TRUE(patterns.GetAt(0).IsRecursive());
}

TEST(GetSearchPatterns, PluginPathFoldersFollowTheLibrarysOwnDirectoryInTheirOrder)
{
    const char separator = PlatformRules::kOnWindows ? ';' : ':';
    const std::string s(1, separator);
    struct Row
    {
        std::string value;
        Strings folders;
    };
    const Row rows[] = {
        {"", {}},
        {"one", {"one"}},
        {"Dev Plugins" + s + "other/Folder", {"Dev Plugins", "other/Folder"}},
        {s + "one" + s + s + "two" + s, {"one", "two"}},  // empty elements never mean the working directory
        {s, {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE("DETECTIONAPI_PLUGIN_PATH=" + row.value);
        const ScopedEnvironment variable("DETECTIONAPI_PLUGIN_PATH", row.value);
        TestableManager manager;
        const PluginManagerAPI::SearchPatternList patterns = manager.OwnSearchPatterns();
        ASSERT_EQ(patterns.GetCount(), 1 + row.folders.size());
        EXPECT_EQ(patterns.GetAt(0).GetDirectory(),
                  PlatformRules::SearchDirectory(PlatformRules::LoaderName(DETECTIONAPI_LIBRARY_DIR)));
        for (unsigned int i = 0; i < row.folders.size(); ++i)
        {
            EXPECT_EQ(patterns.GetAt(i + 1).GetDirectory(), PlatformRules::SearchDirectory(row.folders[i]));
            EXPECT_EQ(patterns.GetAt(i + 1).GetPattern(), "*.tst");
            EXPECT_TRUE(patterns.GetAt(i + 1).IsRecursive());
        }
    }
}

TEST(LoadTests, PluginPathModulesComeAfterTheShippedOnesAndNeverTakeTheirIdentities)
{
    const Strings shipped = NamesLoadedWith(std::nullopt);
    ASSERT_FALSE(shipped.empty()) << "no shipped test module below " << DETECTIONAPI_LIBRARY_DIR;

    // The clash module's "first" asks for the shipped identity 7001 and is refused; its "second"
    // (902) comes before the good module's, whose folder is named later. A folder that does not
    // exist is no error.
    Strings expected = shipped;
    expected.push_back("clash second");
    expected.push_back("first");
    EXPECT_EQ(NamesLoadedWith(PluginPath({Fixtures("clash"), Fixtures("missing"), Fixtures("good")})), expected);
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
