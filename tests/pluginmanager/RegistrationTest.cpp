// Registration, iteration, removal and unloading of descriptors that the host registers itself,
// with no module behind them.
#include "DebugCapture.h"
#include "FakeDescriptor.h"
#include "RecordingManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/PlatformRules.h"

using PluginManagerAPI::IPluginDescriptor;
using PluginManagerAPI::PluginIterator;
using Strings = std::vector<std::string>;

// A refusal leaves attachments alone: offering a again fails without attaching it twice, so its
// count stays 1, and sameAsA, whose identity 1 is taken, is not attached at all.
TEST(Registration, AcceptsDescriptorsInOrderAndRefusesNullAndTakenIdentities)
{
    RecordingManager manager;
    // Declared after the manager and so destroyed before it: first leaves the manager as it goes,
    // and the manager's own unload no longer meets it.
    FakeDescriptor a(1, "a"), b(2, "b"), sameAsA(1, "sameAsA");

    EXPECT_FALSE(manager.RegisterPlugin(nullptr));
    EXPECT_TRUE(manager.RegisterPlugin(&a));
    EXPECT_TRUE(manager.RegisterPlugin(&b));
    EXPECT_FALSE(manager.RegisterPlugin(&sameAsA));
    EXPECT_FALSE(manager.RegisterPlugin(&a));

    EXPECT_EQ(manager.RegisteredNames(), (Strings{"a", "b"}));
    EXPECT_TRUE(manager.IsPluginRegistered(1));
    EXPECT_TRUE(manager.IsPluginRegistered(2));
    EXPECT_FALSE(manager.IsPluginRegistered(3));
    EXPECT_EQ(a.ManagerCount(), 1u);
    EXPECT_EQ(sameAsA.ManagerCount(), 0u);
}

// The name is asked for even when the descriptor is refused, and although no diagnostics are
// captured here.
TEST(Registration, AsksOnlyIdentityAndNameOfTheDescriptor)
{
    Strings calls;
    RecordingManager manager;
    FakeDescriptor first(5, "first", &calls), refused(5, "refused", &calls);

    manager.RegisterPlugin(&first);
    manager.RegisterPlugin(&refused);

    EXPECT_EQ(calls, (Strings{"first.GetPluginID", "first.GetName", "refused.GetPluginID", "refused.GetName"}));
}

TEST(Registration, WritesItsDiagnosticsOnlyWhenAskedFor)
{
    RecordingManager manager;
    FakeDescriptor a(1, "Alpha"), b(1, "Beta");
    {
        DebugCapture capture;
        manager.RegisterPlugin(&a);
        manager.RegisterPlugin(&b);
        manager.Unload();
        EXPECT_EQ(capture.Finish(),
                  "Registered plugin: Alpha\n"
                  "Failed to register plugin: Beta(A plugin with the same PluginID is already registered.)\n"
                  "Unloading plugins...\n");
    }
    // The same steps without a DebugCapture must leave stderr empty. Alpha can be registered again
    // because the Unload above gave its identity back.
    testing::internal::CaptureStderr();
    manager.RegisterPlugin(&a);
    manager.Unload();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The iterator reads the manager's current list, not a snapshot: made while the list is empty, it
// still reaches a, and Next finds b although b was registered after First. Past the end, Next and
// Current answer null until First starts over.
TEST(Iteration, WalksRegistrationsAndSeesChangesWhileItLives)
{
    RecordingManager manager;
    FakeDescriptor a(1, "a"), b(2, "b");

    PluginIterator* iterator = manager.CreateIterator();
    EXPECT_EQ(iterator->First(), nullptr);
    EXPECT_EQ(iterator->Current(), nullptr);

    manager.RegisterPlugin(&a);
    EXPECT_EQ(iterator->First(), &a);
    manager.RegisterPlugin(&b);
    EXPECT_EQ(iterator->Next(), &b);
    EXPECT_EQ(iterator->Current(), &b);
    EXPECT_EQ(iterator->Next(), nullptr);
    EXPECT_EQ(iterator->Current(), nullptr);
    EXPECT_EQ(iterator->First(), &a);
    manager.ReleaseIterator(iterator);
    manager.ReleaseIterator(nullptr);
}

// The returned iterator goes on in registration order, so after 20 comes c with 30, and the caller
// must release it. An unknown identity gives null, with nothing to release.
TEST(Iteration, FindPluginPositionsOnTheIdentityOrAnswersNull)
{
    RecordingManager manager;
    FakeDescriptor a(10, "a"), b(20, "b"), c(30, "c");
    for (FakeDescriptor* d : {&a, &b, &c})
        manager.RegisterPlugin(d);

    PluginIterator* found = manager.FindPlugin(20);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Current(), &b);
    EXPECT_EQ(found->Next(), &c);
    manager.ReleaseIterator(found);

    EXPECT_EQ(manager.FindPlugin(99), nullptr);
}

// The iterator keeps a position, not a descriptor. With a, b, c registered and the iterator on the
// first place, destroying a moves c there, giving c, b; Current is then c, Next is b, and the Next
// after that null.
TEST(Removal, DestroyedDescriptorLeavesAndTheLastTakesItsPlace)
{
    RecordingManager manager;
    auto a = std::make_unique<FakeDescriptor>(1, "a");
    FakeDescriptor b(2, "b"), c(3, "c");
    manager.RegisterPlugin(a.get());
    manager.RegisterPlugin(&b);
    manager.RegisterPlugin(&c);

    PluginIterator* iterator = manager.CreateIterator();
    EXPECT_EQ(iterator->First(), a.get());
    // Saved for comparison only; the object is gone by the time the address is used.
    const PluginManagerAPI::IPlugin* destroyed = a.get();
    a.reset();

    ASSERT_EQ(manager.unregistered.size(), 1u);
    EXPECT_EQ(manager.unregistered[0], destroyed);
    EXPECT_EQ(iterator->Current(), &c);
    EXPECT_EQ(iterator->Next(), &b);
    EXPECT_EQ(iterator->Next(), nullptr);
    manager.ReleaseIterator(iterator);

    // The indexes follow the move: the moved descriptor is still found and removable.
    EXPECT_FALSE(manager.IsPluginRegistered(1));
    PluginIterator* moved = manager.FindPlugin(3);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->Current(), &c);
    manager.ReleaseIterator(moved);
    manager.UnregisterPlugin(&c);
    EXPECT_EQ(manager.RegisteredNames(), (Strings{"b"}));
    FakeDescriptor again(1, "again");
    EXPECT_TRUE(manager.RegisterPlugin(&again));
}

TEST(Removal, UnknownAndNullObjectsAreIgnored)
{
    RecordingManager manager;
    FakeDescriptor a(1, "a"), stranger(2, "stranger");
    manager.RegisterPlugin(&a);
    manager.UnregisterPlugin(nullptr);
    manager.UnregisterPlugin(&stranger);
    EXPECT_EQ(manager.RegisteredNames(), (Strings{"a"}));
}

// If heap were still attached when Release destroys it, its destructor would call UnregisterPlugin
// in the middle of the unload. The empty unregistered list shows that the link was cut first.
TEST(Unloading, DetachesBeforeReleaseSoSelfDestroyingDescriptorsDoNotCallBack)
{
    Strings calls;
    RecordingManager manager;
    manager.RegisterPlugin(new FakeDescriptor(1, "heap", &calls, true));
    FakeDescriptor kept(2, "kept", &calls);
    manager.RegisterPlugin(&kept);
    calls.clear();

    EXPECT_TRUE(manager.Unload());

    EXPECT_EQ(calls, (Strings{"heap.Release", "kept.Release"}));
    EXPECT_TRUE(manager.unregistered.empty());
    EXPECT_EQ(kept.ManagerCount(), 0u);
    EXPECT_TRUE(manager.RegisteredNames().empty());
    EXPECT_FALSE(manager.IsPluginRegistered(2));
}

// survivor lives in the outer scope, so its destructor runs after the manager is gone; a link left
// in place would lead it into a destroyed object.
TEST(Unloading, DescriptorOutlivingItsManagerDoesNotCallBack)
{
    FakeDescriptor survivor(1, "survivor");
    {
        RecordingManager manager;
        manager.RegisterPlugin(&survivor);
    }
    EXPECT_EQ(survivor.ManagerCount(), 0u);
}

// Each unload cuts only its own manager's link, taking the count from 2 to 1 to 0, and Release
// comes once per manager, not once when the last lets go.
TEST(Unloading, DescriptorRegisteredWithTwoManagersIsReleasedByEach)
{
    Strings calls;
    FakeDescriptor shared(1, "shared", &calls);
    RecordingManager first, second;
    first.RegisterPlugin(&shared);
    second.RegisterPlugin(&shared);
    EXPECT_EQ(shared.ManagerCount(), 2u);
    calls.clear();

    second.Unload();
    EXPECT_EQ(shared.ManagerCount(), 1u);
    first.Unload();
    EXPECT_EQ(calls, (Strings{"shared.Release", "shared.Release"}));
    EXPECT_EQ(shared.ManagerCount(), 0u);
}

// Copy construction and assignment both leave the links behind. Otherwise the copy's destructor at
// the end of the block would call the manager with an address it never registered, which would
// show in unregistered.
TEST(Copies, ACopiedPluginIsKnownToNoManager)
{
    RecordingManager manager;
    FakeDescriptor original(1, "original");
    manager.RegisterPlugin(&original);
    {
        FakeDescriptor copy(original);
        EXPECT_EQ(copy.ManagerCount(), 0u);
        copy = original;
        EXPECT_EQ(copy.ManagerCount(), 0u);
    }
    EXPECT_TRUE(manager.unregistered.empty());
    EXPECT_EQ(manager.RegisteredNames(), (Strings{"original"}));
}

// An empty pattern list is not kept, so patterns added later can still be picked up by the next
// Load.
TEST(Loading, WithoutPatternsLooksAtNothingAndAsksAgainNextTime)
{
    RecordingManager manager;
    EXPECT_EQ(manager.Load(), 0);
    EXPECT_EQ(manager.Load(), 0);
    EXPECT_EQ(manager.patternRequests, 2);
    EXPECT_TRUE(manager.begun.empty());
    EXPECT_TRUE(manager.outcomes.empty());
}

// A list that holds a pattern is kept even though its directory yields nothing, so the second Load
// does not ask again.
TEST(Loading, AsksForPatternsOnceTheyExist)
{
    RecordingManager manager;
    manager.AddPattern("/nonexistent/detectionapi/nowhere", "*.tst");
    EXPECT_EQ(manager.Load(), 0);
    EXPECT_EQ(manager.Load(), 0);
    EXPECT_EQ(manager.patternRequests, 1);
    EXPECT_TRUE(manager.outcomes.empty());  // a directory that cannot be searched yields nothing
}

TEST(LibraryDirectory, IsTheDirectoryOfTheLibraryFileNotTheHost)
{
    const std::string directory = RecordingManager::GetLibraryDirectory();
    if (!PlatformRules::kOnWindows)
    {
        EXPECT_EQ(directory, DETECTIONAPI_LIBRARY_DIR);
        return;
    }
    // On Windows the loader names the folder in its own form (a drive, backslashes), which the
    // build's path reaches as well.
    ASSERT_FALSE(directory.empty());
    EXPECT_NE(directory.back(), '\\');
    EXPECT_NE(directory.find('\\'), std::string::npos) << directory;
    // Compares the directories themselves, since the two spellings may differ in separators and
    // case.
    EXPECT_TRUE(std::filesystem::equivalent(directory, DETECTIONAPI_LIBRARY_DIR)) << directory;
}
