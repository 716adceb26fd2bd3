// The life of a loaded module: the order of the calls it receives, its unloading, and one module
// loaded by several managers or several times.
#include "DebugCapture.h"
#include "FixtureScan.h"

#include "detectionapi/platform/Module.h"

#include <gtest/gtest.h>

#include <memory>

using Manager = PluginManagerAPI::PluginManager;

namespace
{
const Strings callorderLoad = {
    "callorder.GetPluginManagerAPIInterface", "callorder.GetAPIVersion", "callorder.Initialize",
    "callorder.GetDescriptorCount",           "callorder.GetDescriptor(0)", "callorder[0].GetPluginID",
    "callorder[0].GetName managers=1",        "callorder.GetDescriptor(1)", "callorder[1].GetPluginID",
    "callorder[1].GetName managers=1"};
}  // namespace

TEST(ModuleLife, CallsComeInContractOrderAndFreeingRunsTheInterfaceDestructor)
{
    const std::string path = Scenario("lifecycle/callorder") + "/callorder.tst";
    FixtureJournal::Take();
    DebugCapture capture;
    FixtureManager manager;
    manager.AddPattern(Scenario("lifecycle/callorder"), "*.tst");
    manager.Load();
    EXPECT_EQ(FixtureJournal::Take(), callorderLoad);

    // Descriptors are detached, then released; the module is shut down while its interface still
    // knows the manager, then freed, and its destroyed interface calls back.
    manager.Unload();
    EXPECT_EQ(FixtureJournal::Take(),
              (Strings{"callorder[0].Release managers=0", "callorder[1].Release managers=0",
                       "callorder.ShutDown managers=1", "callorder.~Module", "manager.UnregisterPlugin"}));
    EXPECT_EQ(capture.Finish(), "Registered plugin: callorder[0]\n"
                                "Registered plugin: callorder[1]\n"
                                "Unloading plugins...\n"
                                "Releasing " + PlatformRules::LoaderName(path) + ".\n");
    EXPECT_TRUE(manager.RegisteredNames().empty());

    // Unloaded for real: loading again starts a new life.
    manager.Load();
    EXPECT_EQ(FixtureJournal::Take(), callorderLoad);
}

TEST(ModuleLife, ASecondLoadOfAKeptModuleOffersNothingAgain)
{
    FixtureManager manager;
    manager.AddPattern(Scenario("lifecycle/callorder"), "*.tst");
    manager.Load();
    FixtureJournal::Take();

    DebugCapture capture;
    EXPECT_EQ(manager.Load(), 0);
    EXPECT_EQ(capture.Finish(), "");
    EXPECT_TRUE(FixtureJournal::Take().empty());
    ASSERT_EQ(manager.outcomes.size(), 2u);
    EXPECT_EQ(manager.outcomes[1].error, Manager::NoError);
    EXPECT_EQ(manager.RegisteredNames(), (Strings{"callorder[0]", "callorder[1]"}));

    // The extra reference was given back: one unload frees the module.
    manager.Unload();
    const Strings unload = FixtureJournal::Take();
    EXPECT_EQ(std::count(unload.begin(), unload.end(), "callorder.ShutDown managers=1"), 1);
    EXPECT_EQ(std::count(unload.begin(), unload.end(), "callorder.~Module"), 1);
}

// Two managers load the same module file; the loader hands both the same module. Whichever
// lets go first, the module is initialized once, shut down once just before it is really freed,
// and its interface calls back only into the manager that freed it (the other one is destroyed
// by then, so a callback into it would be a use after free).
TEST(ModuleLife, TwoManagersShareOneModuleLife)
{
    for (const bool firstGoesFirst : {true, false})
    {
        SCOPED_TRACE(firstGoesFirst ? "first lets go first" : "second lets go first");
        FixtureJournal::Take();
        auto first = std::make_unique<FixtureManager>("first");
        auto second = std::make_unique<FixtureManager>("second");
        for (FixtureManager* manager : {first.get(), second.get()})
            manager->AddPattern(Scenario("lifecycle/shared"), "*.tst");

        first->Load();
        second->Load();
        EXPECT_EQ(FixtureJournal::Take(),
                  (Strings{"shared.GetPluginManagerAPIInterface", "shared.GetAPIVersion", "shared.Initialize",
                           "shared.GetDescriptorCount", "shared.GetDescriptor(0)", "shared[0].GetPluginID",
                           "shared[0].GetName managers=1", "shared.GetPluginManagerAPIInterface",
                           "shared.GetAPIVersion", "shared.GetDescriptorCount", "shared.GetDescriptor(0)",
                           "shared[0].GetPluginID", "shared[0].GetName managers=2"}));
        EXPECT_EQ(first->RegisteredNames(), (Strings{"shared[0]"}));
        EXPECT_EQ(second->RegisteredNames(), (Strings{"shared[0]"}));
        FixtureJournal::Take();  // the names just asked for

        std::unique_ptr<FixtureManager>& early = firstGoesFirst ? first : second;
        std::unique_ptr<FixtureManager>& late = firstGoesFirst ? second : first;
        const std::string lateName = firstGoesFirst ? "second" : "first";
        early.reset();
        EXPECT_EQ(FixtureJournal::Take(), (Strings{"shared[0].Release managers=1"}));
        late.reset();
        EXPECT_EQ(FixtureJournal::Take(), (Strings{"shared[0].Release managers=0", "shared.ShutDown managers=1",
                                                   "shared.~Module", lateName + ".UnregisterPlugin"}));
    }
}

// A module that someone else also holds is not unloaded by the manager's release; the manager must
// not be called back when that other holder frees it later.
TEST(ModuleLife, ModuleHeldElsewhereDoesNotCallBackIntoAGoneManager)
{
    const std::string path = Scenario("lifecycle/shared") + "/shared.tst";
    FixtureJournal::Take();
    Platform::ModuleHandle held = nullptr;
    {
        FixtureManager manager;
        manager.AddPattern(Scenario("lifecycle/shared"), "*.tst");
        manager.Load();
        held = Platform::LoadModule(path);
        ASSERT_NE(held, nullptr);
        FixtureJournal::Take();
        manager.Unload();
        EXPECT_EQ(FixtureJournal::Take(), (Strings{"shared[0].Release managers=0", "shared.ShutDown managers=1"}));
    }
    Platform::CloseModule(held);
    EXPECT_EQ(FixtureJournal::Take(), (Strings{"shared.~Module"}));
}
