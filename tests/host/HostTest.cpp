// The detect host, run as a user runs it. The machine's values vary, so the checks are on the
// shape of the output and on its consistency: verdicts against the exit status, the records
// against the raw results, queries against both.
#include "HostRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace
{
// The path of the built program, given by the build as a macro. It must have the form
// tree/bin/name, because CopyStagedTree takes the folder two levels up as the tree to copy:
// /stage/bin/detect gives /stage, and bin, lib and share are then looked for there.
const std::string Host = DETECT_HOST;

// Every run gets a registry of its own: the interpreter reads its thresholds from it when it is
// loaded, and --save and --video write to it.
class DetectHost : public ::testing::Test
{
protected:
    // English texts and no colour whatever the environment of the suite says; a test asks for
    // other settings through extra entries, which come last and win.
    HostRun Run(const std::vector<std::string>& arguments, std::vector<std::string> environment = {}) const
    {
        // The registry entry names the same folder on every call, so the runs of one test share a
        // store: what one run saves, or what WriteRegistryText puts there, is what the next run
        // reads.
        std::vector<std::string> entries = {"DETECTIONAPI_REGISTRY=" + m_registry.Path().string(), "LC_ALL=",
                                            "LC_MESSAGES=", "LANG=C", "NO_COLOR="};
        entries.insert(entries.end(), environment.begin(), environment.end());
        return RunProgram(Host, arguments, entries);
    }
    // Gives an empty string when no run has created the file yet, since ReadFile on a missing file
    // yields no text. The command-line test relies on this to show that nothing was saved.
    std::string RegistryText() const { return ReadFile(StoreFile()); }
    // Replaces the whole store, so a test that wants to keep the other values must read, edit and
    // write back the full text. The temporary stream closes at the end of the statement, so the
    // text is on disk before the next run starts.
    void WriteRegistryText(const std::string& text) const { std::ofstream(StoreFile(), std::ios::trunc) << text; }

private:
    std::string StoreFile() const { return (m_registry.Path() / "HKEY_CURRENT_USER.txt").string(); }

    // GoogleTest constructs a new fixture object for each test, so each test starts with a folder
    // of its own, which lasts through all the runs of that test.
    TemporaryDirectory m_registry;
};

// The parts of the text report that the tests compare. The lines are kept as printed, with their
// indentation of two spaces, and overall stays empty when the output holds no verdict line.
struct Report
{
    std::vector<std::string> information;   // lines of the information block
    std::vector<std::string> requirements;  // lines of the requirement block
    std::string overall;                    // the word after "Overall verdict: "
};

// Reads the report line by line, with block pointing at the list that the current line belongs to.
// The headings are matched as whole lines in English, so the output must come from a run with
// English texts. The prefix "Overall verdict: " is 17 characters long: in "Overall verdict: failed
// (Physical memory)" the " (" stands at 23, so 23 - 17 = 6 characters are taken, "failed". Without
// a " (" the rest of the line is the verdict.
Report ParseReport(const std::string& out)
{
    Report report;
    // Null means outside both blocks. Lines met then, such as the title or the answers to queries,
    // are dropped.
    std::vector<std::string>* block = nullptr;
    for (const std::string& line : SplitLines(out))
    {
        if (line == "System information")
            block = &report.information;
        else if (line == "Requirements")
            block = &report.requirements;
        else if (line.rfind("Overall verdict: ", 0) == 0)
        {
            // The verdict, without the records that set it: "failed (Physical memory)".
            report.overall = line.substr(17, line.find(" (") == std::string::npos ? std::string::npos : line.find(" (") - 17);
            // Closes the block even if no blank line came before the verdict, so that what follows
            // it is not taken for requirements.
            block = nullptr;
        }
        else if (line.empty())
            block = nullptr;
        else if (block != nullptr)
            block->push_back(line);
    }
    return report;
}

// Collects the "name, tab, value" lines that --results adds. It can be given the whole output,
// because lines without a tab are passed over.
std::map<std::string, std::string> ParseResults(const std::string& out)
{
    std::map<std::string, std::string> results;
    for (const std::string& line : SplitLines(out))
    {
        // Only the first tab separates, so a value may hold further tabs. In "gpu.count", tab, "2"
        // the tab is at 9: the name is the first 9 characters and the value starts at 10.
        const std::size_t tab = line.find('\t');
        // When a name occurs twice the first value is kept, so a later line with a tab cannot
        // overwrite a result.
        if (tab != std::string::npos && results.count(line.substr(0, tab)) == 0)
            results[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return results;
}

// With 0 as its start position rfind can match at the beginning only, so the text is not searched
// any further. An empty prefix matches any text.
bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.rfind(prefix, 0) == 0;
}
}  // namespace

// Works out the overall verdict again from the requirement lines, then holds it against both the
// printed word and the exit status. This needs no knowledge of the machine the test runs on.
TEST_F(DetectHost, ReportsRecordsAndAnOverallVerdictThatMatchesTheExitStatus)
{
    const HostRun run = Run({});
    // 0 to 2 are the statuses of a completed detection. The other tests here show 3 for a
    // detection that failed and 4 for a command-line error; in those cases there may be no report
    // to parse, so the test stops.
    ASSERT_GE(run.status, 0) << run.err;
    ASSERT_LE(run.status, 2) << run.out << run.err;
    EXPECT_TRUE(StartsWith(run.out, "Detection 1.5\n")) << run.out;

    const Report report = ParseReport(run.out);
    // These must be assertions that end the test, because information[0] is read right after them.
    ASSERT_FALSE(report.information.empty()) << run.out;
    ASSERT_FALSE(report.requirements.empty()) << run.out;
    EXPECT_TRUE(StartsWith(report.information[0], "  Operating system  ")) << report.information[0];

    // Each requirement line begins with its verdict; the overall verdict is the worst of them.
    bool failed = false;
    bool below = false;
    for (const std::string& line : report.requirements)
    {
        // Drops the indentation of two spaces, so that the body starts at the verdict. Empty lines
        // never reach a block, so substr is not called on one.
        const std::string body = line.substr(2);
        // "not evaluated" is a known verdict but sets neither flag below, so such a requirement
        // leaves the overall verdict as it is.
        const bool known = StartsWith(body, "passed ") || StartsWith(body, "failed ") ||
                           StartsWith(body, "below recommended ") || StartsWith(body, "not evaluated ");
        EXPECT_TRUE(known) << line;
        failed = failed || StartsWith(body, "failed ");
        below = below || StartsWith(body, "below recommended ");
    }
    // A failure outranks a value below the recommendation: passed, below recommended and failed
    // together give "failed".
    const std::string expected = failed ? "failed" : below ? "below recommended" : "passed";
    EXPECT_EQ(report.overall, expected);
    // The numbers are not in order of severity: 1 is the failure and 2 the milder result. An
    // overall word outside this map makes at() throw, which GoogleTest reports as a failure of the
    // test.
    const std::map<std::string, int> statusOf = {{"passed", 0}, {"failed", 1}, {"below recommended", 2}};
    EXPECT_EQ(run.status, statusOf.at(report.overall));
    EXPECT_TRUE(run.err.empty()) << run.err;
}

// Asks for the report, the raw results and two queries in a single run, so that all of them
// describe the same measurement and can be compared exactly. Both spellings of the option are
// used, "--query TAG" and "--query=TAG".
TEST_F(DetectHost, RecordsAgreeWithTheRawResultsAndWithQueries)
{
    const HostRun run = Run({"--results", "--query", "MemoryRequirement", "--query=LogicalProcessors"});
    ASSERT_LE(run.status, 2) << run.err;
    const std::map<std::string, std::string> results = ParseResults(run.out);
    EXPECT_EQ(results.at("os.family"), "linux");
    // Checked before the at() calls further down, which would throw on a missing name instead of
    // giving a readable failure.
    ASSERT_EQ(results.count("gpu.count"), 1u);
    ASSERT_EQ(results.count("memory.physical.total.mib"), 1u);

    // One display adapter line per adapter counted.
    const Report report = ParseReport(run.out);
    // A machine without a display adapter is valid too: no line is counted and gpu.count must be
    // 0.
    int adapterLines = 0;
    for (const std::string& line : report.information)
        adapterLines += StartsWith(line, "  Display adapter ") ? 1 : 0;
    EXPECT_EQ(adapterLines, std::stoi(results.at("gpu.count")));

    // The requirement judges what this process can use: less than the machine has in a cgroup
    // with a memory limit.
    const std::string total = results.at("memory.physical.total.mib");
    // The usable amount is an optional result. Without it the total stands in, and the limit text
    // below is then empty.
    const std::string usable = results.count("memory.usable.mib") ? results.at("memory.usable.mib") : total;
    // The numbers are compared, not the texts, as "8192" sorts after "16384". With 2048 usable of
    // 16384 the suffix is "; limit 2048 MiB of 16384 MiB"; with equal amounts there is none.
    const std::string limit = std::stoul(usable) < std::stoul(total) ? "; limit " + usable + " MiB of " + total + " MiB" : "";
    // The expected text stops after "verdict: " because the verdict itself depends on the memory
    // of the machine.
    const std::string memoryQuery = "Query MemoryRequirement\n  value: " + usable +
                                    "\n  description: minimum 4096 MiB, recommended 8192 MiB" + limit + "\n  verdict: ";
    EXPECT_NE(run.out.find(memoryQuery), std::string::npos) << run.out;
    // The description line is expected with nothing after its colon and space; the trailing space
    // is part of the match.
    EXPECT_NE(run.out.find("Query LogicalProcessors\n  value: " + results.at("cpu.cores.logical") +
                           "\n  description: \n  verdict: not evaluated\n"),
              std::string::npos)
        << "an information record carries no verdict";
}

// Tags are matched with their case. An unknown one does not hold back the report or the answers to
// the valid queries, but it does set the exit status to 4.
TEST_F(DetectHost, AQueryOfATagTheRunDidNotProduceIsAnErrorAfterTheReport)
{
    // One tag that differs in case only, one that exists and one that resembles nothing, to get
    // the suggestion, the answer and the pointer to --list-tags in turn.
    const HostRun run = Run({"--query", "memoryrequirement", "--query", "MemoryRequirement", "--query", "Nothing"});
    EXPECT_EQ(run.status, 4);
    EXPECT_NE(run.out.find("Overall verdict: "), std::string::npos) << "the report comes first";
    EXPECT_NE(run.out.find("Query MemoryRequirement\n"), std::string::npos);
    EXPECT_EQ(run.out.find("Query memoryrequirement"), std::string::npos);
    // The whole of standard error is compared, so the two messages must come in the order of the
    // queries and nothing else may be written.
    EXPECT_EQ(run.err, "detect: no record 'memoryrequirement'; did you mean 'MemoryRequirement'?\n"
                       "detect: no record 'Nothing'; --list-tags lists the records of this machine\n");
}

// The expected text is one unbroken block, so it fixes the names, the versions and the load order.
// Adding a plug-in between these, renaming one or raising a version means changing this list.
TEST_F(DetectHost, ListsTheShippedPlugins)
{
    const HostRun run = Run({"--plugins"});
    ASSERT_LE(run.status, 2) << run.err;
    const std::string expected = "Loaded plug-ins\n"
                                 "  System requirements, version 1\n"
                                 "  Processor score, version 1\n"
                                 "  Memory bandwidth, version 1\n"
                                 "  Storage speed, version 1\n"
                                 "  Firmware and TPM, version 1\n"
                                 "  Graphics APIs, version 1\n"
                                 "  Graphics devices, version 1\n"
                                 "  Operating system, version 1\n"
                                 "  Processor, version 1\n"
                                 "  Memory, version 1\n"
                                 "  Storage, version 1\n"
                                 "  Display adapters, version 1\n";
    EXPECT_NE(run.out.find(expected), std::string::npos) << run.out;
}

// Compares the store with the output of the same run. The store is plain text: a key in brackets,
// then values written as "Name" = sz "value".
TEST_F(DetectHost, SavesResultsAndVideoSettingsToTheRegistry)
{
    const HostRun run = Run({"--save", "--video", "--results"});
    ASSERT_LE(run.status, 2) << run.err;
    EXPECT_NE(run.out.find("\nResults saved.\n"), std::string::npos);
    const std::string store = RegistryText();
    EXPECT_NE(store.find("[Software\\detectionapi\\system]"), std::string::npos) << store;
    EXPECT_NE(store.find("\"MinimumMemoryMiB\" = sz \"4096\""), std::string::npos) << store;
    EXPECT_NE(store.find("[Software\\detectionapi\\system\\LastResults]"), std::string::npos) << store;

    const Report report = ParseReport(run.out);
    // Built from the verdict word this run printed, so the check holds whatever the machine
    // achieves.
    const std::string verdictLine = "\"Verdict\" = sz \"" + report.overall + "\"";
    EXPECT_NE(store.find(verdictLine), std::string::npos) << "the saved verdict is this run's, as no other "
                                                             "interpreter is loaded:\n" << store;

    // Whether there is an adapter decides both checks below: which message is printed, and whether
    // the VideoSettings key exists at all.
    const bool adapters = ParseResults(run.out).at("gpu.count") != "0";
    EXPECT_EQ(run.out.find(adapters ? "\nRecommended video settings written.\n" : "\nNo recommended video settings written.\n")
                  != std::string::npos,
              true)
        << run.out;
    EXPECT_EQ(store.find("[Software\\detectionapi\\system\\VideoSettings]") != std::string::npos, adapters) << store;
}

// First checks where a scoped run writes, then where scoped and unscoped runs read from.
TEST_F(DetectHost, AScopeKeepsTheSettingsOfOneProgramApartFromEveryOther)
{
    const std::string scope = "Software\\MyStudio\\MyGame";
    const HostRun saved = Run({"--scope", scope, "--save", "--video"});
    ASSERT_LE(saved.status, 2) << saved.err;
    const std::string store = RegistryText();
    EXPECT_NE(store.find("[Software\\MyStudio\\MyGame\\system]"), std::string::npos) << store;
    EXPECT_NE(store.find("[Software\\MyStudio\\MyGame\\system\\LastResults]"), std::string::npos) << store;
    // The bracket is left open in the search text, so the key itself and every key below it would
    // be found.
    EXPECT_EQ(store.find("[Software\\detectionapi"), std::string::npos) << "no unscoped key is written:\n" << store;

    // Thresholds raised beyond any machine in one place apply there alone: the unscoped run and
    // the scoped one each read their own, never the other's.
    WriteRegistryText("[Software\\detectionapi\\system]\n\"MinimumLogicalProcessors\" = sz \"100000\"\n"
                      "\"RecommendedLogicalProcessors\" = sz \"100000\"\n"
                      "[Software\\MyStudio\\MyGame\\system]\n\"MinimumMemoryMiB\" = sz \"100000000\"\n"
                      "\"RecommendedMemoryMiB\" = sz \"100000000\"\n");
    // Each row gives the arguments and the verdicts expected for processors and memory. The
    // unscoped run sees only the raised processor threshold and the scoped run only the raised
    // memory one; the third scope has no settings stored and takes the defaults. The "passed"
    // entries therefore need a machine that meets the recommended defaults.
    const struct
    {
        std::vector<std::string> arguments;
        const char* core;
        const char* memory;
    } runs[] = {{{}, "failed", "passed"},
                {{"--scope", scope}, "passed", "failed"},
                {{"--scope", "Software\\Other"}, "passed", "passed"}};
    for (const auto& run : runs)
    {
        std::vector<std::string> arguments = run.arguments;
        arguments.insert(arguments.end(), {"--query", "CoreRequirement", "--query", "MemoryRequirement"});
        const HostRun result = Run(arguments);
        // Queries are answered in the order given, so this position splits the output: the
        // processor verdict is looked for before it and the memory verdict from it on.
        const std::size_t memory = result.out.find("Query MemoryRequirement");
        ASSERT_NE(memory, std::string::npos) << result.out << result.err;
        EXPECT_NE(result.out.substr(0, memory).find(std::string("verdict: ") + run.core), std::string::npos)
            << result.out;
        EXPECT_NE(result.out.find(std::string("verdict: ") + run.memory, memory), std::string::npos) << result.out;
    }

    // Once the C++ escapes are resolved these are a path with an empty part in the middle, one
    // with a leading and one with a trailing backslash, and one holding a tab character.
    for (const char* refused : {"Software\\\\Double", "\\Software", "Software\\", "Soft\tware"})
    {
        const HostRun result = Run({"--scope", refused, "--save"});
        EXPECT_EQ(result.status, 4) << refused;
        EXPECT_NE(result.err.find("detect: --scope: not a registry path"), std::string::npos) << result.err;
    }
}

// Edits the text the program itself saved, so it also shows that saved thresholds are read back by
// the next run.
TEST_F(DetectHost, ThresholdsSavedInTheRegistryChangeTheVerdict)
{
    // A first run saves the thresholds; raising one beyond any machine makes the next run fail.
    ASSERT_LE(Run({"--save"}).status, 2);
    // Read only after the first run, as the names searched for below are not in the store until
    // --save has written them.
    std::string store = RegistryText();
    for (const char* name : {"MinimumLogicalProcessors", "RecommendedLogicalProcessors"})
    {
        // The start of the entry up to the opening quote of its value, for example
        // "MinimumLogicalProcessors" = sz ", which works whatever number was saved.
        const std::string line = std::string("\"") + name + "\" = sz \"";
        const std::size_t at = store.find(line);
        ASSERT_NE(at, std::string::npos) << store;
        // The entry is replaced up to its line end, old value and closing quote included. On a
        // last line without a newline, end is npos and the length is too large, which replace cuts
        // down to the rest of the text.
        const std::size_t end = store.find('\n', at);
        store.replace(at, end - at, line + "100000\"");
    }
    WriteRegistryText(store);

    const HostRun strict = Run({"--query", "CoreRequirement"});
    // One failed requirement is enough to make the whole run fail with status 1.
    EXPECT_EQ(strict.status, 1) << strict.out << strict.err;
    EXPECT_EQ(ParseReport(strict.out).overall, "failed");
    EXPECT_NE(strict.out.find("description: minimum 100000, recommended 100000 logical processors\n  verdict: failed\n"),
              std::string::npos)
        << strict.out;
}

// An entry in the file maps a tag or a fixed text of the report to what is displayed. ParseReport
// is not used here, because the verdict line no longer starts with its English words.
TEST_F(DetectHost, LocalizationFileChoosesTheDisplayTexts)
{
    TemporaryDirectory directory;
    const std::string ini = directory.Write("texts.ini",
                                            "[localization]\nPhysicalMemory=Arbeitsspeicher\nTestPassed=bestanden\n"
                                            "OverallVerdict=Gesamturteil\nTestBelowRecommended=unter Empfehlung\n"
                                            "TestFailed=nicht bestanden\n");
    const HostRun run = Run({"--ini", ini});
    ASSERT_LE(run.status, 2) << run.err;
    EXPECT_NE(run.out.find("\n  Arbeitsspeicher  "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nGesamturteil: "), std::string::npos) << run.out;
    // The installed texts show this record as "Operating system". The bare tag here means that a
    // file given with --ini replaces them instead of adding to them.
    EXPECT_NE(run.out.find("\n  OperatingSystem  "), std::string::npos) << "no entry: the tag itself";

    // A file that cannot be read is a command-line error, as a --log file is: nothing runs.
    const std::string absent = (directory.Path() / "absent.ini").string();
    const std::string folder = directory.Path().string();
    // A path that does not exist and one that names a folder. Each has its own reason in the
    // message, and both must end before any report is printed.
    for (const auto& [path, reason] : {std::pair{absent, "No such file or directory"},
                                       std::pair{folder, "it is not a regular file"}})
    {
        const HostRun refused = Run({"--ini", path});
        EXPECT_EQ(refused.status, 4);
        EXPECT_EQ(refused.err, "detect: cannot read the localization file " + path + ": " + reason + "\n");
        EXPECT_TRUE(refused.out.empty()) << refused.out;
    }
}

// The log is read after the program has ended. It must hold the progress messages of the library
// as well as the raw results, in the same form with a tab that ParseResults reads.
TEST_F(DetectHost, WritesTheLibraryLogWhereAsked)
{
    TemporaryDirectory directory;
    const std::string log = (directory.Path() / "detect.log").string();
    const HostRun run = Run({"--log", log});
    ASSERT_LE(run.status, 2) << run.err;
    const std::string text = ReadFile(log);
    for (const char* expected : {"-Detection::Application- Running tests...", "-Detection::Application- Interpreting results...",
                                 "os.family\tlinux"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
}

TEST_F(DetectHost, CommandLineErrorsRunNothingAndHelpListsEveryOption)
{
    // The message is the middle part of the expected error; the loop below adds the "detect: " in
    // front and the hint about --help after it.
    struct Row
    {
        std::vector<std::string> arguments;
        const char* message;
    };
    // The rows cover unknown arguments, missing values, values outside a fixed set, and options
    // that are valid alone but contradict each other. A changed wording in the program must be
    // changed here too, since the texts are compared whole.
    const Row rows[] = {
        {{"--bogus"}, "The following argument was not expected: --bogus"},
        {{"extra"}, "The following argument was not expected: extra"},
        {{"--log"}, "--log: 1 required FILE missing"},
        {{"--query="}, "--query: 1 required TAG missing"},
        {{"--output="}, "--output: 1 required FILE missing"},
        {{"--profile", ""}, "--profile needs a value"},
        {{"--save=yes"}, "save was given a disallowed flag override"},
        {{"--format", "xml"}, "--format: xml not in {text,json,prometheus,html,csv}"},
        {{"--color=sometimes"}, "--color: sometimes not in {auto,always,never}"},
        {{"--lang", "fr"}, "--lang: fr not in {en,de}"},
        {{"--json", "--format=prometheus"}, "--json and --format prometheus ask for two formats; give one"},
        {{"--json", "--query", "MemoryRequirement"}, "--query goes with the text format only; the JSON report holds every result"},
        {{"--format=prometheus", "--results"}, "--results goes with the text format only; the metrics report holds every result"},
        {{"--format", "html", "--plugins"}, "--plugins goes with the text format only; the HTML report holds every result"},
        {{"--print-profile", "--json"}, "--print-profile prints a profile, not a JSON report; leave out --format"},
        {{"--print-profile", "--format=prometheus"},
         "--print-profile prints a profile, not a metrics report; leave out --format"},
        {{"--profile", "game-2027", "--save"},
         "--save with --profile would store the profile's thresholds as your own settings; save without --profile"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.message);
        const HostRun run = Run(row.arguments);
        EXPECT_EQ(run.status, 4);
        // An exact comparison, so a command line gets this one error and no further output on
        // standard error.
        EXPECT_EQ(run.err, std::string("detect: ") + row.message + "\nRun 'detect --help' for the options.\n");
        EXPECT_TRUE(run.out.empty()) << "no detection runs: " << run.out;
    }
    // All the rows share one store, and two of them ask for --save, so a single look at the end
    // covers them all.
    EXPECT_TRUE(RegistryText().empty()) << "nothing was saved";

    const HostRun help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: detect [OPTIONS] [REPORT.json...]\n"), std::string::npos) << help.out;
    // The last entries are not options: they check that the help also names the defaults and
    // explains the exit statuses.
    for (const char* option : {"--help", "--version", "--profile NAME|FILE", "--print-profile", "--format FORMAT",
                               "--json", "--output FILE", "--color WHEN", "--quiet", "--lang LANG", "--ini FILE",
                               "--log FILE", "--scope NAME", "--results", "--plugins", "--query TAG", "--list-tags", "--save",
                               "--video", "--compare", "REPORT.json...", "(default: text)", "(default: auto)",
                               "Exit status:\n  0  passed", "  4  the command line"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    EXPECT_EQ(help.out.find("Overall verdict"), std::string::npos) << "help runs no detection";

    const HostRun version = Run({"--version"});
    EXPECT_EQ(version.status, 0);
    // The version of the program comes from the build as a macro and is separate from that of the
    // library, which is fixed in this text.
    EXPECT_EQ(version.out, std::string("detect ") + DETECT_VERSION + "\nlibrary Detection 1.5\n");
}

// Runs copies of the tree, with and without its share folder, to see which localization file is
// picked. It calls RunProcess directly because RunProgram has no way to set the working directory.
TEST(DetectHostData, TextsComeFromTheDataFolderOfTheProgramsTreeWhateverTheWorkingDirectory)
{
    // The working directory holds a localization file of its own, which must never be read.
    TemporaryDirectory working;
    working.Write("interpreter_local.ini", "[localization]\nInformationHeading=From the working directory\n");
    struct Row
    {
        const char* name;
        bool withShare;
        const char* besideProgram;  // a localization file beside the program, or null
        const char* language;       // LANG
        const char* heading;        // the first line of the information block
    };
    const Row rows[] = {
        {"installed texts", true, nullptr, "C", "System information"},
        {"installed German texts", true, nullptr, "de_DE.UTF-8", "Systeminformationen"},
        // The installed texts win over a file beside the program.
        {"installed texts and one beside", true, "[localization]\nInformationHeading=Beside\n", "C",
         "System information"},
        // Without them the library's default, beside the program, applies.
        {"beside the program only", false, "[localization]\nInformationHeading=Beside\n", "C", "Beside"},
        {"no texts at all", false, nullptr, "C", "InformationHeading"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        TemporaryDirectory tree;
        // Leaving out share takes away the installed texts, while the program and its library
        // still work from bin and lib.
        CopyStagedTree(Host, tree.Path(), row.withShare ? std::vector<std::string>{"bin", "lib", "share"}
                                                        : std::vector<std::string>{"bin", "lib"});
        // Written after the copy, because an output stream does not create the bin folder it
        // writes into.
        if (row.besideProgram != nullptr)
            std::ofstream(tree.Path() / "bin" / "interpreter_local.ini") << row.besideProgram;

        // A new store for each row, so no row can see settings left by an earlier one.
        TemporaryDirectory registry;
        ProcessSetup setup;
        setup.workingDirectory = working.Path().string();
        setup.environment = {"DETECTIONAPI_REGISTRY=" + registry.Path().string(), "LC_ALL=", "LC_MESSAGES=",
                             std::string("LANG=") + row.language};
        const ProcessRun run = RunProcess((tree.Path() / "bin" / "detect").string(), {}, setup);
        // Any verdict will do here, as only the texts matter.
        ASSERT_NE(run.exitStatus, -1);
        const std::vector<std::string> lines = SplitLines(run.out);
        // The heading is expected as the third line, at index 2, so there must be at least three
        // lines before it is read.
        ASSERT_GE(lines.size(), 3u) << run.out;
        EXPECT_EQ(lines[2], row.heading) << run.out;
    }
}

TEST(DetectHostFailure, AModuleNamedWithEscapesIsNamedEscaped)
{
    // The library names a module that fails to load in a warning and in the failure: a file name
    // holding a terminal sequence must reach standard error as visible escapes, never raw.
    TemporaryDirectory tree;
    // The broken module goes into a copy, so the staged tree that the other tests run from stays
    // as built.
    const std::string host = CopyStagedTree(Host, tree.Path());
    // The name holds the bytes 0x1b (escape) and 0x07 (bell), which Linux file systems allow in a
    // file name.
    const std::filesystem::path broken =
        tree.Path() / "lib" / "detectionapi" / "plugins" / "x\x1b]0;PWNED\x07\x1b[2J.tst";
    std::ofstream(broken) << "not a module";

    TemporaryDirectory registry;
    const HostRun run = RunProgram(host, {}, {"DETECTIONAPI_REGISTRY=" + registry.Path().string()});
    EXPECT_EQ(run.status, 3) << run.err;
    // Looks for the raw bytes in the whole of standard error, so the warning and the failure
    // message are both covered.
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\x07'), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("detect: warning: Cannot load "), std::string::npos) << run.err;
    // The doubled backslashes stand for single ones: the output must show the four characters \x1b
    // where the name has one byte.
    EXPECT_NE(run.err.find("x\\x1b]0;PWNED\\x07\\x1b[2J.tst: not an ELF module"), std::string::npos) << run.err;
    // The failure's own lines stay lines.
    EXPECT_NE(run.err.find("detect: Detection failed:\nThe application exited because it failed to load the "
                           "following library:\n"),
              std::string::npos)
        << run.err;
}

// One file that is not a module stops the whole detection with status 3, even though the shipped
// plug-ins are all in place.
TEST(DetectHostFailure, AModuleThatCannotBeLoadedEndsInDetectionFailed)
{
    // A copy of the staged tree, in which the library finds one more test module, and a broken
    // one. The host finds the copied library relative to itself.
    TemporaryDirectory tree;
    const std::string host = CopyStagedTree(Host, tree.Path());
    const std::filesystem::path broken = tree.Path() / "lib" / "detectionapi" / "plugins" / "broken.tst";
    std::ofstream(broken) << "not a module";

    TemporaryDirectory registry;
    const HostRun run = RunProgram(host, {},
                                   {"DETECTIONAPI_REGISTRY=" + registry.Path().string()});
    EXPECT_EQ(run.status, 3) << run.out << run.err;
    const std::string message = "detect: Detection failed:\nThe application exited because it failed to load the "
                                "following library:\n";
    // The position is kept because the path of the module is cut out of the line that follows this
    // message.
    const std::size_t at = run.err.find(message);
    ASSERT_NE(at, std::string::npos) << run.err;
    // Why, as a warning before it.
    EXPECT_TRUE(StartsWith(run.err, "detect: warning: Cannot load ")) << run.err;
    EXPECT_NE(run.err.find(".tst: not an ELF module\n"), std::string::npos) << run.err;
    // The library names the module by the path it found it under (through the host's bin/..).
    const std::size_t start = at + message.size();
    // The rest of the line after the message, which is the path alone.
    const std::string reported = run.err.substr(start, run.err.find('\n', start) - start);
    std::error_code error;
    // Compares the files and not the spelling, so a path through bin/.. equals the direct one.
    // With the error_code argument a path that does not exist gives false instead of an exception.
    EXPECT_TRUE(std::filesystem::equivalent(reported, broken, error)) << reported;
    EXPECT_EQ(run.out.find("Overall verdict"), std::string::npos) << run.out;
}

namespace
{
// Makes two real reports, then compares them with a copy of the program that has no plug-ins left,
// and last checks the refusals.
TEST(DetectHostCompare, ReadsReportsWithoutAnyPlugInAndRefusesWhatIsNotOneNamingTheFile)
{
    TemporaryDirectory files;
    TemporaryDirectory registry;
    // The same settings the DetectHost fixture applies. This test does not use the fixture, so it
    // has to pass them on each run.
    const std::vector<std::string> environment = {"DETECTIONAPI_REGISTRY=" + registry.Path().string(), "LC_ALL=",
                                                  "LC_MESSAGES=", "LANG=C", "NO_COLOR="};
    const std::string first = (files.Path() / "first.json").string();
    const std::string second = (files.Path() / "second.json").string();
    // The reports must be written by the complete program, before the copy without plug-ins takes
    // over. The second one uses a profile, so the two can be told apart in the output.
    ASSERT_LE(RunProgram(Host, {"--json", "--output", first}, environment).status, 2);
    ASSERT_LE(RunProgram(Host, {"--json", "--profile", "ci-runner", "--output", second}, environment).status, 2);

    // A tree without plug-ins: --compare runs no detection, so it needs none.
    TemporaryDirectory tree;
    const std::string host = CopyStagedTree(Host, tree.Path());
    std::filesystem::remove_all(tree.Path() / "lib" / "detectionapi" / "plugins");
    // The first report is given twice on purpose: the same file may appear more than once in a
    // comparison.
    const HostRun shown = RunProgram(host, {"--compare", first, second, first}, environment);
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_TRUE(shown.err.empty()) << shown.err;
    EXPECT_EQ(shown.out.rfind("Machines side by side\n\n", 0), 0u) << shown.out;
    EXPECT_NE(shown.out.find("Profile: CI runner"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("\nPhysical memory "), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("\nOverall verdict "), std::string::npos) << shown.out;
    // The reports may stand before or after the other options.
    for (const char* format : {"json", "csv", "html"})
    {
        EXPECT_EQ(RunProgram(host, {"--compare", first, "--format", format}, environment).status, 0) << format;
        // Here the reports follow the other options and are given in reverse, so the one with the
        // profile must come first in the output.
        const HostRun after = RunProgram(host, {"--compare", "--format", format, second, first}, environment);
        EXPECT_EQ(after.status, 0) << format << after.err;
        EXPECT_LT(after.out.find("CI runner"), after.out.find("no profile")) << "the order given: " << after.out;
    }

    // Valid JSON, so the refusal rests on its content: it lacks the "tool" entry that marks a
    // report.
    const std::string notReport = files.Write("notes.json", "{\"schema\": 2, \"hello\": true}");
    const std::string absent = (files.Path() / "absent.json").string();
    struct Row
    {
        std::vector<std::string> arguments;
        std::string message;
    };
    // In the first two rows a good report stands beside the bad path, and still nothing is shown:
    // one unusable file refuses the whole comparison.
    const Row rows[] = {
        {{"--compare", first, notReport}, notReport + ": not a detect report (no \"tool\" named detect)"},
        {{"--compare", absent, first}, absent + ": no such file"},
        {{"--compare", files.Path().string()}, files.Path().string() + ": not a regular file"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.message);
        const HostRun refused = RunProgram(host, row.arguments, environment);
        EXPECT_EQ(refused.status, 4);
        // There is no hint about --help here, because the options are right and only a file is at
        // fault. The wrong combinations below do get the hint.
        EXPECT_EQ(refused.err, "detect: " + row.message + "\n");
        EXPECT_TRUE(refused.out.empty()) << refused.out;
    }
    // The options of a detection do not go with it.
    const Row combinations[] = {
        {{"--compare", first, "--profile", "ci-runner"},
         "--profile does not go with --compare, which reads reports and runs no detection"},
        {{"--compare", first, "--save"}, "--save does not go with --compare, which reads reports and runs no detection"},
        {{"--compare", first, "--format", "prometheus"},
         "--compare shows reports as text, html, json or csv, not as metrics"},
        {{"--compare", "--format", "json"}, "--compare needs the JSON reports to show, as REPORT.json..."},
        {{first, second}, "The following arguments were not expected: " + first + " " + second},
    };
    for (const Row& row : combinations)
    {
        SCOPED_TRACE(row.message);
        const HostRun refused = RunProgram(host, row.arguments, environment);
        EXPECT_EQ(refused.status, 4);
        EXPECT_EQ(refused.err, "detect: " + row.message + "\nRun 'detect --help' for the options.\n");
    }
}
}  // namespace
