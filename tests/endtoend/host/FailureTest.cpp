// A host whose detection fails, in a directory laid out for one way of failing (SCENARIO_NAME):
//   badtest            broken.tst, a file that is no module
//   badinterpreter     memory.tst, and sub/broken.intr, a file that is no module
//   missingdependency  sound.tst: SoundTest (300) depends on 999, which nothing provides
//   cycle              cycle.tst: CycleA (400) and CycleB (401) depend on each other
//   resultmissing      memory.tst, and gpu.intr: GpuInterpreter lets a missing result escape

#include "LogFile.h"

#include "detectionapi/frontend/DetectionAPI.h"
#include "detectionapi/frontend/DetectionFailedException.h"

#include "support/PlatformRules.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

struct Failure
{
    std::string scenario;
    std::string message;
    Lines log;  // every message of the log file, in order
};

// The scenario's directory as the library names the modules in it: the library's own directory,
// as a search pattern keeps it (on Windows lower-cased, with backslashes).
const std::string Directory = PlatformRules::SearchDirectory(PlatformRules::LoaderName(SCENARIO_DIR));
const char Separator = PlatformRules::kThis.separator;
const std::string App = "-Detection::Application- ";
const std::string NotAModule = PlatformRules::kThis.notAModule;
const std::string LoadFailed = "The application exited because it failed to load the following library:\r\n";

const Failure Failures[] = {
    {"badtest",
     LoadFailed + Directory + "broken.tst",
     {"-Detection::TestManager- Failed to load the following dll: " + Directory + "broken.tst",
      "-Detection::TestManager- Cannot load " + Directory + "broken.tst: " + NotAModule, App + "Detection failed!", App + LoadFailed + Directory + "broken.tst"}},
    {"badinterpreter",
     LoadFailed + Directory + "sub" + Separator + "broken.intr",
     {"-Detection::InterpreterManager- Failed to load the following dll: " + Directory + "sub" + Separator + "broken.intr",
      "-Detection::InterpreterManager- Cannot load " + Directory + "sub" + Separator + "broken.intr: " + NotAModule,
      App + "Detection failed!", App + LoadFailed + Directory + "sub" + Separator + "broken.intr"}},
    {"missingdependency",
     "The application exited because the following dependency could not be found:\r\nID: 999\r\n"
     "Description: Sound card test",
     {"-Detection::TestManager- Test(ID=300 Name=SoundTest) is missing a dependency(ID=999 Desc=Sound card test)",
      App + "Detection failed!",
      App + "The application exited because the following dependency could not be found:\r\nID: 999\r\n"
            "Description: Sound card test"}},
    {"cycle",
     "The application exited because the following test is in a dependency cycle:\r\nID: 400\r\nName: CycleA",
     {"-Detection::TestManager- Dependency cycle found between test(ID=400 Name=CycleA) and "
      "dependency(ID=401 Desc=Cycle B test)",
      App + "Detection failed!",
      App + "The application exited because the following test is in a dependency cycle:\r\nID: 400\r\n"
            "Name: CycleA"}},
    // The tests ran and stored results, but no listing follows the failure.
    {"resultmissing",
     "Result not found : gpu.memory",
     {App + "Clearing result database.", App + "Running tests...",
      "-Detection::TestManager- Test(ID=100 Name=MemoryTest Version=1) ran with success.",
      App + "Finished running tests.", App + "Interpreting results...",
      App + "This exception should have been caught in the interpreter!", App + "Detection failed!",
      App + "Result not found : gpu.memory"}},
};

const Failure& ThisScenario()
{
    for (const Failure& failure : Failures)
    {
        if (failure.scenario == SCENARIO_NAME)
            return failure;
    }
    throw std::logic_error("no expectations for the scenario " SCENARIO_NAME);
}

TEST(FailureScenario, TheDetectionEndsWithTheMessageOfItsCauseAndLogsIt)
{
    const Failure& expected = ThisScenario();
    const TemporaryDirectory files;
    const std::string log = (files.Path() / "detection.log").string();
    ETestResult verdict = TestNotEvaluated;

    try
    {
        StartDetectionAPI(&verdict, log.c_str(), "");
        ADD_FAILURE() << "the detection did not fail";
    }
    catch (const Detection::DetectionFailedException& failure)
    {
        EXPECT_EQ(failure.GetErrorMsg(), expected.message);
    }

    EXPECT_EQ(verdict, TestNotEvaluated) << "a verdict was written";
    CloseDetectionAPI();  // closes the log file
    EXPECT_EQ(ReadLogMessages(log), expected.log);
}
}  // namespace
