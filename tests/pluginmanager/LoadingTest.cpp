// Scanning fixture scenario directories: the outcome of every kind of file, identities taken
// twice, the order of files and sub-directories, and the responses that steer the scan.
#include "DebugCapture.h"
#include "FixtureScan.h"

#include <gtest/gtest.h>

using Manager = PluginManagerAPI::PluginManager;

namespace
{
// Runs one scan and collects, per file, what the module was asked while its file was handled.
std::map<std::string, Strings> ScanCollectingCalls(FixtureManager& manager)
{
    std::map<std::string, Strings> calls;
    // Each outcome empties the journal into its file's entry, so an entry holds what was logged
    // since the previous outcome, including a shutdown or destruction that came before the report.
    // Entries are keyed by file name alone: of two files with one name, the later one's calls
    // remain.
    manager.respond = [&calls](const RecordingManager::Outcome& outcome) {
        calls[FileNameOf(outcome.path)] = FixtureJournal::Take();
        return Manager::Continue;
    };
    // Calls left over from earlier work would otherwise be credited to the first file.
    FixtureJournal::Take();
    EXPECT_EQ(manager.Load(), 0);
    return calls;
}
}  // namespace

// The calls show how far each file gets: a failed or declined load logs none, a missing entry
// point only the module's destructor, and a version mismatch stops after GetAPIVersion, before
// Initialize. A module with no descriptors ends in NoError, yet is shut down and freed before its
// outcome is reported.
TEST(LoadingFiles, EveryKindOfFileGetsItsOutcomeAndOnlyTheCallsItsOutcomeAllows)
{
    struct Row
    {
        const char* file;
        Manager::Error error;
        Strings calls;
    };
    // The rows stand in scan order, by file name, because outcomes are compared by index; a new
    // fixture must go in at its sorted place.
    const Row rows[] = {
        {"declined.tst", Manager::LoadDeclined, {}},
        {"folder.tst", Manager::LoadLibraryFailed, {}},
        {"good.tst", Manager::NoError,
         {"good.GetPluginManagerAPIInterface", "good.GetAPIVersion", "good.Initialize", "good.GetDescriptorCount",
          "good.GetDescriptor(0)", "good[0].GetPluginID", "good[0].GetName managers=1"}},
        {"noentry.tst", Manager::EntryPointNotFound, {"noentry.~Module"}},
        {"notmodule.tst", Manager::LoadLibraryFailed, {}},
        {"nullinterface.tst", Manager::NoInterface,
         {"nullinterface.GetPluginManagerAPIInterface", "nullinterface.~Module"}},
        {"version111.tst", Manager::APIVersionMismatch,
         {"version111.GetPluginManagerAPIInterface", "version111.GetAPIVersion", "version111.~Module"}},
        {"zero.tst", Manager::NoError,
         {"zero.GetPluginManagerAPIInterface", "zero.GetAPIVersion", "zero.Initialize", "zero.GetDescriptorCount",
          "zero.ShutDown managers=0", "zero.~Module"}},
    };

    FixtureManager manager;
    manager.AddPattern(Scenario("errors"), "*.tst");
    manager.decline = [](const std::string& path) { return FileNameOf(path) == "declined.tst"; };
    std::map<std::string, Strings> calls = ScanCollectingCalls(manager);

    // ASSERT, as the loop indexes outcomes and begun by row and a shorter scan would send it past
    // their end.
    ASSERT_EQ(manager.outcomes.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i)
    {
        SCOPED_TRACE(rows[i].file);
        EXPECT_EQ(manager.outcomes[i].path, Reported(std::string("errors/") + rows[i].file));
        EXPECT_EQ(manager.outcomes[i].error, rows[i].error);
        EXPECT_EQ(manager.begun[i], manager.outcomes[i].path);
        EXPECT_EQ(calls[rows[i].file], rows[i].calls);
    }
    EXPECT_EQ(manager.RegisteredNames(), (Strings{"good[0]"}));

    // RegisteredNames asks the descriptor for its name, which is journalled; that is dropped so
    // that only the unload remains.
    FixtureJournal::Take();
    manager.Unload();
    // zero.tst is absent because it was freed during the scan. managers=0 at Release against
    // managers=1 at ShutDown shows that the descriptor is detached first and the module's
    // interface later.
    EXPECT_EQ(FixtureJournal::Take(), (Strings{"good[0].Release managers=0", "good.ShutDown managers=1", "good.~Module",
                                               "manager.UnregisterPlugin"}));
}

TEST(LoadingFiles, FirstModuleFoundKeepsAnIdentityAndModulesWithNothingAcceptedAreFreed)
{
    FixtureManager manager;
    manager.AddPattern(Scenario("duplicates"), "*.tst");
    DebugCapture capture;
    std::map<std::string, Strings> calls = ScanCollectingCalls(manager);
    const std::string debug = capture.Finish();

    EXPECT_EQ(manager.RelativePaths(),
              (Strings{"duplicates/first.tst", "duplicates/inside.tst", "duplicates/second.tst", "duplicates/third.tst"}));
    // A taken identity is no load error: second.tst ends in NoError although nothing of it stays.
    for (const RecordingManager::Outcome& outcome : manager.outcomes)
        EXPECT_EQ(outcome.error, Manager::NoError) << outcome.path;
    EXPECT_EQ(manager.RegisteredNames(), (Strings{"first[0]", "inside[0]", "inside[2]", "third[1]"}));

    EXPECT_EQ(calls["inside.tst"],
              (Strings{"inside.GetPluginManagerAPIInterface", "inside.GetAPIVersion", "inside.Initialize",
                       "inside.GetDescriptorCount", "inside.GetDescriptor(0)", "inside[0].GetPluginID",
                       "inside[0].GetName managers=1", "inside.GetDescriptor(1)", "inside[1].GetPluginID",
                       "inside[1].GetName managers=0", "inside.GetDescriptor(2)", "inside[2].GetPluginID",
                       "inside[2].GetName managers=1"}));
    EXPECT_EQ(calls["second.tst"],
              (Strings{"second.GetPluginManagerAPIInterface", "second.GetAPIVersion", "second.Initialize",
                       "second.GetDescriptorCount", "second.GetDescriptor(0)", "second[0].GetPluginID",
                       "second[0].GetName managers=0", "second.ShutDown managers=0", "second.~Module"}));
    EXPECT_NE(debug.find("Failed to register plugin: inside[1](A plugin with the same PluginID is already registered.)\n"),
              std::string::npos);
    EXPECT_NE(debug.find("Failed to register plugin: second[0](A plugin with the same PluginID is already registered.)\n"),
              std::string::npos);

    // Refused descriptors are never released; kept modules go in the order they were kept.
    FixtureJournal::Take();
    manager.Unload();
    // All four descriptors are released before the first ShutDown, so no Release runs in a module
    // already freed. Each module then goes completely, through ShutDown, destructor and callback,
    // before the next one starts.
    EXPECT_EQ(FixtureJournal::Take(),
              (Strings{"first[0].Release managers=0", "inside[0].Release managers=0", "inside[2].Release managers=0",
                       "third[1].Release managers=0", "first.ShutDown managers=1", "first.~Module",
                       "manager.UnregisterPlugin", "inside.ShutDown managers=1", "inside.~Module",
                       "manager.UnregisterPlugin", "third.ShutDown managers=1", "third.~Module",
                       "manager.UnregisterPlugin"}));
}

// The journal shows neither GetAPIVersion nor Initialize here, though good.tst logs both, and the
// file still ends in NoError with its descriptor registered.
TEST(LoadingFiles, InterpreterModuleKeepsTheLibraryDefaults)
{
    FixtureManager manager;
    manager.AddPattern(Scenario("interpreter"), "*.intr");
    std::map<std::string, Strings> calls = ScanCollectingCalls(manager);

    ASSERT_EQ(manager.RelativePaths(), (Strings{"interpreter/plain.intr"}));
    EXPECT_EQ(manager.outcomes[0].error, Manager::NoError);
    EXPECT_EQ(calls["plain.intr"], (Strings{"plain.GetPluginManagerAPIInterface", "plain.GetDescriptorCount",
                                            "plain.GetDescriptor(0)", "plain[0].GetPluginID",
                                            "plain[0].GetName managers=1"}));
    EXPECT_EQ(manager.RegisteredNames(), (Strings{"plain[0]"}));
}

// Order of one scan of the order scenario: the matching files of a directory by name regardless
// of case, then its sub-directories by their lower-cased paths ("a.b/" before "a/", since '.'
// sorts before '/'). Links back to the root and to a.b are not followed again. Where case makes
// another name, B and b are two directories and both are searched; on Windows they are one
// directory, searched once (as b).
const Strings orderScan =
    PlatformRules::kThis.foldsPathCase
        ? Strings{"order/a.tst",   "order/B.tst",        "order/c.TST",  "order/a.b/x.tst",
                  "order/a/x.tst", "order/a/deep/x.tst", "order/b/x.tst"}
        : Strings{"order/a.tst",   "order/B.tst",        "order/c.TST",   "order/a.b/x.tst",
                  "order/a/x.tst", "order/a/deep/x.tst", "order/B/x.tst", "order/b/x.tst"};

// The collected calls are thrown away: several files here are named x.tst and would overwrite each
// other in the map. The recorded paths tell them apart.
TEST(ScanOrder, FilesByNameThenSubdirectoriesByLowerCasedPathEachDirectoryOnce)
{
    FixtureManager manager;
    manager.AddPattern(Scenario("order"), "*.tst");
    ScanCollectingCalls(manager);

    EXPECT_EQ(manager.RelativePaths(), orderScan);
    // a.tst comes first, so it keeps identity 300; B.tst is shut down and freed.
    EXPECT_EQ(manager.RegisteredNames(), (Strings{"a[0]", "deep[0]"}));
    EXPECT_EQ(manager.outcomes[2].error, Manager::LoadLibraryFailed);
}

TEST(ScanOrder, RetryHandlesTheSameFileAgain)
{
    FixtureManager manager;
    manager.AddPattern(Scenario("order"), "*.tst");
    int retries = 3;
    manager.respond = [&retries](const RecordingManager::Outcome&) {
        // The counter is tested before it drops: 3, 2 and 1 answer Retry, 0 answers Continue, so
        // a.tst is handled four times. Below zero it goes on answering Continue for the later
        // files.
        return retries-- > 0 ? Manager::Retry : Manager::Continue;
    };
    FixtureJournal::Take();
    EXPECT_EQ(manager.Load(), 0);

    Strings expected(4, "order/a.tst");
    expected.insert(expected.end(), orderScan.begin() + 1, orderScan.end());
    EXPECT_EQ(manager.RelativePaths(), expected);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(manager.outcomes[i].error, Manager::NoError);
    EXPECT_EQ(manager.RegisteredNames(), (Strings{"a[0]", "deep[0]"}));
    const Strings journal = FixtureJournal::Take();
    // The repeats find the module already loaded and kept, so they report NoError without
    // initializing it or registering a[0] again.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.Initialize"), 1);
}

TEST(ScanOrder, ResponsesSteerTheWholeLoad)
{
    struct Row
    {
        const char* file;  // the file whose outcome gets the response
        int response;
        Strings expected;
    };
    Strings all = orderScan;
    all.push_back("interpreter/plain.intr");
    // Abort ends the whole load, not just the directory: after order/B.tst neither c.TST, the
    // sub-directories nor the second pattern is visited. The deep file is the sixth entry of
    // orderScan on both platforms, so the slice of six ends with it. Aborting on the very last
    // file leaves nothing out.
    const Row rows[] = {
        {"", Manager::Continue, all},
        {"order/B.tst", Manager::Abort, {"order/a.tst", "order/B.tst"}},
        {"order/a/deep/x.tst", Manager::Abort, Strings(orderScan.begin(), orderScan.begin() + 6)},
        {"interpreter/plain.intr", Manager::Abort, all},
        // A response the manager does not know, answering a directory's last file, keeps that
        // directory's sub-directories out of the scan but lets the next pattern run.
        {"order/c.TST", 2, {"order/a.tst", "order/B.tst", "order/c.TST", "interpreter/plain.intr"}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.file) + " answered " + std::to_string(row.response));
        FixtureManager manager;
        manager.AddPattern(Scenario("order"), "*.tst");
        manager.AddPattern(Scenario("interpreter"), "*.intr");
        const std::string target = *row.file != '\0' ? Reported(row.file) : std::string();
        manager.respond = [&](const RecordingManager::Outcome& outcome) {
            // The cast lets a row carry a plain int, and with it a response such as 2 that the
            // manager does not know.
            return outcome.path == target ? static_cast<Manager::ErrorResponse>(row.response) : Manager::Continue;
        };
        // An aborted load returns 0 as well, so the return value does not tell how far the scan
        // came.
        EXPECT_EQ(manager.Load(), 0);
        EXPECT_EQ(manager.RelativePaths(), row.expected);
    }
}
