// How detect ends when something other than the machine fails: a plug-in that throws what the
// library passes on, settings the store refuses, a log file that cannot be written, a report
// that standard output does not take. Each is exit status 3 (4 for the log file, refused before
// the run) with one line on standard error that says what failed.
#include "HostRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
namespace fs = std::filesystem;

const std::string Host = DETECT_HOST;

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A regular file below which nothing can be made, not even by root, for whom permissions never
// fail: the way to a path that cannot be written.
std::string RegularFile(const TemporaryDirectory& directory)
{
    return directory.Write("plain", "a file\n");
}
}  // namespace

TEST(DetectHostFailure, APlugInsOwnExceptionEndsTheRunWithWhatItSaysAndWhatWasMeasured)
{
    struct Row
    {
        const char* module;      // the fixture module put beside the shipped ones
        const char* file;        // its name there
        const char* what;        // what the plug-in's exception says
        bool measuredByIt;       // whether the throwing test stored a value first
    };
    const Row rows[] = {
        {THROWING_TEST_MODULE, "throwing.tst", "the sensor is gone", true},
        {THROWING_INTERPRETER_MODULE, "throwing.intr", "std::bad_alloc", false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.file);
        TemporaryDirectory tree;
        const std::string host = CopyStagedTree(Host, tree.Path());
        fs::copy_file(row.module, tree.Path() / "lib" / "detectionapi" / "plugins" / row.file);
        TemporaryDirectory registry;
        const HostRun run = RunProgram(host, {"--results"}, {"DETECTIONAPI_REGISTRY=" + registry.Path().string()});
        EXPECT_EQ(run.status, 3) << run.err;
        EXPECT_TRUE(Contains(run.err, std::string("detect: detection failed: ") + row.what + "\n")) << run.err;
        EXPECT_FALSE(Contains(run.err, "terminate")) << run.err;
        // The operating-system test ran before the thrower (or the interpreter): its results are still shown.
        EXPECT_TRUE(Contains(run.out, "\nos.family\tlinux\n")) << run.out;
        EXPECT_EQ(Contains(run.out, "\nthrowing.started\tyes\n"), row.measuredByIt) << run.out;
    }
}

TEST(DetectHostFailure, AFailedDetectionReplacesTheMetricsWithoutAVerdictAndKeepsTheLastSuccess)
{
    TemporaryDirectory tree;
    const std::string host = CopyStagedTree(Host, tree.Path());
    TemporaryDirectory registry;
    TemporaryDirectory files;
    const std::string metrics = (files.Path() / "detectionapi.prom").string();
    const std::vector<std::string> environment = {"DETECTIONAPI_REGISTRY=" + registry.Path().string()};
    const std::vector<std::string> arguments = {"--format", "prometheus", "--output", metrics};

    // A good run first, then the host breaks (a test module that throws).
    const HostRun good = RunProgram(host, arguments, environment);
    ASSERT_LE(good.status, 2) << good.err;
    const std::string before = ReadFile(metrics);
    const std::size_t at = before.find("\ndetectionapi_last_success_timestamp_seconds ");
    ASSERT_NE(at, std::string::npos) << before;
    const std::string success = before.substr(at + 1, before.find('\n', at + 1) - at);
    fs::copy_file(THROWING_TEST_MODULE, tree.Path() / "lib" / "detectionapi" / "plugins" / "throwing.tst");

    for (int run = 0; run < 2; ++run)  // the second failure carries what the first carried
    {
        SCOPED_TRACE(run);
        const HostRun failed = RunProgram(host, arguments, environment);
        EXPECT_EQ(failed.status, 3) << failed.err;
        const std::string after = ReadFile(metrics);
        EXPECT_TRUE(Contains(after, "\ndetectionapi_run_success 0\n")) << after;
        EXPECT_TRUE(Contains(after, "\ndetectionapi_last_run_timestamp_seconds ")) << after;
        EXPECT_TRUE(Contains(after, "\n" + success)) << "carried from the file replaced: " << success << after;
        for (const char* stale : {"detectionapi_verdict", "detectionapi_requirement_verdict", "detectionapi_result"})
            EXPECT_FALSE(Contains(after, stale)) << stale << " in\n" << after;
    }

    // A command line or profile not understood runs nothing and writes nothing.
    const std::string last = ReadFile(metrics);
    std::vector<std::string> refused = arguments;
    refused.insert(refused.end(), {"--profile", "no-such-profile"});
    EXPECT_EQ(RunProgram(host, refused, environment).status, 4);
    EXPECT_EQ(ReadFile(metrics), last);
}

TEST(DetectHostFailure, SettingsTheStoreRefusesAreNotReportedSaved)
{
    TemporaryDirectory directory;
    const std::string store = RegularFile(directory) + "/registry";
    const HostRun run = RunProgram(Host, {"--save"}, {"DETECTIONAPI_REGISTRY=" + store});
    EXPECT_EQ(run.status, 3) << run.err;
    // What the interpreter found, then the store's file and the system's reason.
    EXPECT_TRUE(Contains(run.err, "detect: cannot save the results: the registry key "
                                  "HKEY_CURRENT_USER\\Software\\detectionapi\\system does not hold what was written to "
                                  "it; the settings store " + store + "/HKEY_CURRENT_USER.txt: cannot create the directory " +
                                  store + ": Not a directory\n"))
        << run.err;
    EXPECT_FALSE(Contains(run.out, "Results saved.")) << run.out;
    EXPECT_TRUE(Contains(run.out, "Overall verdict: ")) << "the report before the save stays: " << run.out;
}

TEST(DetectHostFailure, ALogFileThatCannotBeWrittenIsRefusedBeforeTheRun)
{
    TemporaryDirectory directory;
    const std::string log = RegularFile(directory) + "/detect.log";
    TemporaryDirectory registry;
    const HostRun run = RunProgram(Host, {"--log", log}, {"DETECTIONAPI_REGISTRY=" + registry.Path().string()});
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(run.err, "detect: cannot open the log file " + log + ": Not a directory\n");
    EXPECT_TRUE(run.out.empty()) << "no detection runs: " << run.out;
}

TEST(DetectHostFailure, AReportStandardOutputDoesNotTakeIsAnError)
{
    // Through a shell that points standard output where it must fail: a full device, and a pipe
    // without a reader while SIGPIPE is ignored (a named pipe opened for reading and writing, then
    // its only reader closed). The shell prints the host's status last.
    struct Row
    {
        const char* what;
        const char* script;
        const char* reason;
    };
    const Row rows[] = {
        {"a full device", "\"$0\" --results >/dev/full; echo \"status $?\" >&2", "No space left on device"},
        {"a closed pipe",
         "trap '' PIPE; mkfifo \"$1/pipe\" && exec 3<>\"$1/pipe\" 4>\"$1/pipe\" 3<&-; \"$0\" --results >&4; "
         "echo \"status $?\" >&2",
         "Broken pipe"},
    };
    TemporaryDirectory files;
    TemporaryDirectory registry;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        const HostRun run = RunProgram("/bin/sh", {"-c", row.script, Host, files.Path().string()},
                                       {"DETECTIONAPI_REGISTRY=" + registry.Path().string()});
        EXPECT_TRUE(Contains(run.err, std::string("detect: cannot write the report: ") + row.reason + "\nstatus 3\n"))
            << run.err;
    }
}
