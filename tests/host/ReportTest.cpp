// The reports of real runs: the JSON document and the metrics against the result database's own
// texts (through a module that stores what a line listing cannot carry), profiles applied before
// the run, the written output file, colour, quietness and the language of the texts.
#include "HostRun.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace
{
using Json = nlohmann::json;
// The path is compiled in and serves to find the staged tree; the tests start the copy of the
// program under s_tree, not this one.
const std::string Host = DETECT_HOST;

// A copy of the staged tree with one more test module, so that the library finds it beside the
// shipped ones; each run gets a registry store of its own and English, uncoloured texts.
class Report : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_tree = std::make_unique<TemporaryDirectory>();
        CopyStagedTree(Host, s_tree->Path());
        std::filesystem::copy_file(ODD_TEXTS_MODULE, s_tree->Path() / "lib" / "detectionapi" / "plugins" / "oddtexts.tst");
    }
    static void TearDownTestSuite() { s_tree.reset(); }

    // An empty program means the copied detect. The terminal test passes script(1) instead and
    // gives it detect's path as an argument.
    HostRun Run(const std::vector<std::string>& arguments, std::vector<std::string> environment = {},
                std::string program = std::string()) const
    {
        // LC_ALL and LC_MESSAGES are set but empty, which leaves the choice of language to LANG.
        // An empty NO_COLOR has no effect either, as the terminal test checks.
        std::vector<std::string> entries = {"DETECTIONAPI_REGISTRY=" + m_registry.Path().string(), "LC_ALL=",
                                            "LC_MESSAGES=", "LANG=C", "NO_COLOR=", "TERM=xterm"};
        // The caller's entries must come after the defaults: a case that passes LANG=de_DE.UTF-8
        // relies on it winning over the LANG=C before it.
        entries.insert(entries.end(), environment.begin(), environment.end());
        return RunProgram(program.empty() ? (s_tree->Path() / "bin" / "detect").string() : program, arguments,
                          entries);
    }

    // Statuses 0 to 2 are verdicts, while 3 and 4 mean that the output could not be written or the
    // profile was not applied. The check is an EXPECT because gtest's ASSERT macros cannot be used
    // in a function that returns a value.
    static Json Parsed(const HostRun& run)
    {
        EXPECT_LE(run.status, 2) << run.err;
        return Json::parse(run.out);  // throws, and fails the test, on anything but one JSON document
    }

    // The result refers into the report passed in, so keep that report in a variable for as long
    // as the row is used. A tag that is not found throws, which gtest counts as a failure of the
    // test.
    static const Json& Requirement(const Json& report, const std::string& tag)
    {
        for (const Json& row : report.at("requirements"))
            if (row.at("tag") == tag)
                return row;
        throw std::runtime_error("no requirement " + tag);
    }

    // gtest builds a new fixture object for each test, so the store is new per test and shared by
    // the runs within it.
    TemporaryDirectory m_registry;
    // Kept apart from the registry store because the output file test lists this folder and
    // expects exactly one file in it.
    TemporaryDirectory m_files;
    static std::unique_ptr<TemporaryDirectory> s_tree;
};
std::unique_ptr<TemporaryDirectory> Report::s_tree;

TEST_F(Report, JsonHoldsTheDatabaseTextsExactlyAndTheRecordsAsDisplayed)
{
    const HostRun run = Run({"--json"});
    const Json report = Parsed(run);
    EXPECT_TRUE(run.err.empty()) << run.err;
    const Json& results = report.at("results");
    EXPECT_EQ(results.at("odd.tab"), "left\tright");
    EXPECT_EQ(results.at("odd.lines"), "first\nsecond");
    EXPECT_EQ(results.at("odd.empty"), "");
    EXPECT_EQ(results.at("odd.several"), Json::array({"3", "", "0x10de"}));
    EXPECT_EQ(results.at("odd.quote"), "say \"hi\"\\");
    // Not UTF-8, and no code page to tell what it meant: the byte is replaced, the rest is kept.
    EXPECT_EQ(results.at("odd.latin1"), "C:\\Users\\J\xEF\xBF\xBDrgen");
    EXPECT_EQ(results.at("os.family"), "linux");

    EXPECT_EQ(report.at("schema"), 2);
    EXPECT_EQ(report.at("tool"), Json({{"name", "detect"}, {"version", DETECT_VERSION}}));
    EXPECT_TRUE(report.at("profile").is_null());
    EXPECT_FALSE(report.at("host").get<std::string>().empty());

    // The same records, verdicts and values as the text report shows.
    const HostRun text = Run({});
    for (const Json& row : report.at("requirements"))
    {
        const std::string line = row.at("verdict").get<std::string>();
        EXPECT_NE(text.out.find("  " + line), std::string::npos) << row;
        EXPECT_NE(text.out.find(row.at("name").get<std::string>()), std::string::npos) << row;
    }
    const Json& memory = Requirement(report, "MemoryRequirement");
    EXPECT_EQ(memory.at("name"), "Physical memory");
    EXPECT_EQ(memory.at("value"), results.at("memory.physical.total.mib"));
    EXPECT_EQ(memory.at("minimum"), "4096");
    EXPECT_EQ(memory.at("recommended"), "8192");
    // Numbers stay numbers: the same figure as the text, once converted.
    EXPECT_EQ(memory.at("number"), std::stoll(results.at("memory.physical.total.mib").get<std::string>()));
    EXPECT_EQ(memory.at("minimum_number"), 4096);
    EXPECT_EQ(memory.at("unit"), "MiB");
    EXPECT_EQ(memory.at("group"), "memory");
    EXPECT_TRUE(Requirement(report, "OsRequirement").at("recommended").is_null());
    const std::map<int, std::string> verdictOf = {{0, "passed"}, {1, "failed"}, {2, "below recommended"}};
    EXPECT_EQ(report.at("verdict"), verdictOf.at(run.status));
}

TEST_F(Report, MetricsCarryTheVerdictsAndEveryDecimalResult)
{
    const HostRun run = Run({"--format=prometheus", "--profile", "ci-runner"});
    ASSERT_LE(run.status, 2) << run.err;
    const std::string& out = run.out;
    EXPECT_NE(out.find("\ndetectionapi_run_success 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("# TYPE detectionapi_verdict gauge\ndetectionapi_verdict{profile=\"CI runner\"} " +
                       std::to_string(run.status) + "\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("detectionapi_requirement_verdict{tag=\"MemoryRequirement\",profile=\"CI runner\"} "),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("detectionapi_result{key=\"odd.several\",index=\"0\"} 3\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("index=\"2\""), std::string::npos) << "0x10de is no decimal number";
    EXPECT_EQ(out.find("key=\"cpu.feature."), std::string::npos) << "true is no number";
    EXPECT_EQ(out.find("odd.tab"), std::string::npos);
    EXPECT_NE(out.find("detectionapi_result{key=\"gpu.count\"} "), std::string::npos) << out;
}

// The game profile runs first and all runs here share one registry store. A threshold that was
// saved by mistake would show in the later runs, where the memory minimum must be 4096 again and
// not 8192.
TEST_F(Report, AProfileSetsTheThresholdsOfThisRunOnly)
{
    const Json game = Parsed(Run({"--json", "--profile", "game-2027"}));
    EXPECT_EQ(game.at("profile"), "Game 2027");
    EXPECT_EQ(Requirement(game, "MemoryRequirement").at("minimum"), "8192");
    EXPECT_EQ(Requirement(game, "MemoryRequirement").at("recommended"), "16384");
    EXPECT_EQ(Requirement(game, "CoreRequirement").at("minimum"), "4");

    // The built-in thresholds written out judge as no profile does.
    const Json desktop = Parsed(Run({"--json", "--profile=desktop-app"}));
    const Json plain = Parsed(Run({"--json"}));
    EXPECT_EQ(desktop.at("profile"), "Desktop application");
    EXPECT_EQ(desktop.at("verdict"), plain.at("verdict"));
    EXPECT_EQ(Requirement(desktop, "MemoryRequirement").at("minimum"), "4096");

    // A profile file without a name is named by its file.
    const std::string own = m_files.Write("mine.ini", "[system]\nMinimumLogicalProcessors = 1\n");
    // The file has no [profile] section, so the name reported is the file name without its folder.
    EXPECT_EQ(Parsed(Run({"--json", "--profile", own})).at("profile"), "mine.ini");
}

TEST_F(Report, AProfileThatIsNotUnderstoodRunsNothing)
{
    const std::string broken = m_files.Write("broken.ini", "[profile]\nname = x\n[system]\nMinimumMemoryMiB = lots\n"
                                                          "NoSuchThing = 1\n");
    const HostRun run = Run({"--profile", broken});
    EXPECT_EQ(run.status, 4);
    EXPECT_TRUE(run.out.empty()) << run.out;
    // Every error, in the file's order, each with its file and line.
    EXPECT_EQ(run.err, "detect: " + broken + ":4: the value 'lots' of 'MinimumMemoryMiB' is not a whole decimal number\n"
                       "detect: " + broken + ":5: unknown parameter 'NoSuchThing' in list 'system'\n"
                       "detect: the profile is not applied and nothing is run\n");

    const std::string large = m_files.Write("large.ini", "[system]\nMinimumLogicalProcessors = 99999999999\n");
    EXPECT_EQ(Run({"--profile", large}).err,
              "detect: " + large + ":2: the value '99999999999' of 'MinimumLogicalProcessors' is out of range: "
                                   "a whole number from -2147483648 to 2147483647\n"
                                   "detect: the profile is not applied and nothing is run\n");

    // Up to 20 of them, then how many more.
    std::string many = "[system]\n";
    for (int i = 1; i <= 23; ++i)
        many += "Unknown" + std::to_string(i) + " = 1\n";
    const std::string manyFile = m_files.Write("many.ini", many);
    const HostRun crowded = Run({"--profile", manyFile});
    EXPECT_EQ(crowded.status, 4);
    const std::vector<std::string> lines = SplitLines(crowded.err);
    ASSERT_EQ(lines.size(), 22u) << crowded.err;
    EXPECT_EQ(lines[19], "detect: " + manyFile + ":21: unknown parameter 'Unknown20' in list 'system'");
    EXPECT_EQ(lines[20], "detect: " + manyFile + ": and 3 more errors not shown");

    const HostRun unknown = Run({"--profile", "gaming"});
    EXPECT_EQ(unknown.status, 4);
    EXPECT_EQ(unknown.err, "detect: no shipped profile 'gaming' (shipped: ci-runner, desktop-app, game-2027, "
                           "os-upgrade); give a file's path for a profile of your own\n");
    EXPECT_EQ(Run({"--profile", m_files.Path().string() + "/absent.ini"}).status, 4);
}

TEST_F(Report, APrintedProfileAppliedAgainChangesNothing)
{
    const HostRun printed = Run({"--print-profile", "--profile", "ci-runner"});
    ASSERT_EQ(printed.status, 0) << printed.err;
    EXPECT_NE(printed.out.find("\n[system]\n"), std::string::npos) << printed.out;
    // The line breaks on both sides make this match a whole line, so a value such as 01 or 0.5
    // would not pass.
    EXPECT_NE(printed.out.find("\nRecommendedDisplayAdapters = 0\n"), std::string::npos) << printed.out;
    EXPECT_EQ(printed.out.find("Overall verdict"), std::string::npos) << "printing runs no detection";
    const std::string file = m_files.Write("printed.ini", printed.out);
    const HostRun again = Run({"--print-profile", "--profile", file});
    EXPECT_EQ(again.status, 0) << again.err;
    // Comparing the full text catches a single changed threshold, which equal verdicts could hide.
    EXPECT_EQ(again.out, printed.out);
    EXPECT_EQ(Parsed(Run({"--json", "--profile", file})).at("verdict"),
              Parsed(Run({"--json", "--profile", "ci-runner"})).at("verdict"));
}

TEST_F(Report, OutputFileIsReplacedWholeAndStandardOutputStaysEmpty)
{
    const std::string target = (m_files.Path() / "detect.prom").string();
    m_files.Write("detect.prom", "old content\n");
    const HostRun run = Run({"--format", "prometheus", "--output", target});
    ASSERT_LE(run.status, 2) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_EQ(ReadFile(target).rfind("# HELP detectionapi_run_success ", 0), 0u) << ReadFile(target);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_files.Path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"detect.prom"}) << "no temporary file is left";

    const HostRun failed = Run({"--json", "--output", (m_files.Path() / "no" / "such" / "r.json").string()});
    EXPECT_EQ(failed.status, 3);
    EXPECT_NE(failed.err.find("detect: cannot write the report to " +
                              (m_files.Path() / "no" / "such" / "r.json").string() + ": "),
              std::string::npos)
        << failed.err;

    // A folder is refused before anything runs.
    const HostRun folder = Run({"--json", "--output", m_files.Path().string()});
    EXPECT_EQ(folder.status, 4);
    EXPECT_EQ(folder.err, "detect: --output names a folder: " + m_files.Path().string() + "\n");
    EXPECT_TRUE(folder.out.empty()) << folder.out;
}

TEST_F(Report, HtmlPageGoesToTheOutputFileWithTheDatabaseTextsEscaped)
{
    const std::string target = (m_files.Path() / "report.html").string();
    const HostRun run = Run({"--format", "html", "--output", target});
    ASSERT_LE(run.status, 2) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_TRUE(run.err.empty()) << run.err;
    const std::string page = ReadFile(target);
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n<html lang=\"en\">", 0), 0u) << page.substr(0, 200);
    EXPECT_NE(page.find("<span>say &quot;hi&quot;\\</span>"), std::string::npos);
    EXPECT_NE(page.find("<span>first\nsecond</span>"), std::string::npos);
    EXPECT_NE(page.find("<span>C:\\Users\\J\xEF\xBF\xBDrgen</span>"), std::string::npos);
    // Each value has its own span, so the empty second value stays visible as an empty one between
    // 3 and 0x10de.
    EXPECT_NE(page.find("<td class=\"key\">odd.several</td><td><span>3</span><span></span><span>0x10de</span></td>"),
              std::string::npos);

    // The same verdict as the exit status says, in the chosen language; standard output without
    // --output.
    const HostRun german = Run({"--format=html", "--lang", "de"});
    // The language changes the texts but not the judgement, so both runs must end with the same
    // status.
    EXPECT_EQ(german.status, run.status);
    const std::map<int, std::string> verdictOf = {{0, "bestanden"}, {1, "nicht bestanden"}, {2, "unter Empfehlung"}};
    EXPECT_NE(german.out.find("<h1 id=\"verdict\"><span class=\"mark\" aria-hidden=\"true\"></span>Gesamturteil: " +
                              verdictOf.at(german.status) + "</h1>"),
              std::string::npos)
        << german.out;
    EXPECT_NE(german.out.find("<html lang=\"de\">"), std::string::npos);
}

TEST_F(Report, ColourQuietnessAndTheLanguageOfTheTexts)
{
    const HostRun plain = Run({});
    EXPECT_EQ(plain.out.find('\x1b'), std::string::npos) << "standard output is a pipe: no colour";
    // The option on the command line outranks NO_COLOR, and it gives colour even though the output
    // is a pipe.
    const HostRun colored = Run({"--color=always"}, {"NO_COLOR=1"});
    EXPECT_NE(colored.out.find("\x1b[32m"), std::string::npos) << "always means always";
    EXPECT_EQ(Run({"--color", "never"}).out.find('\x1b'), std::string::npos);

    const HostRun quiet = Run({"--quiet"});
    EXPECT_EQ(SplitLines(quiet.out).size(), 1u) << quiet.out;
    EXPECT_EQ(quiet.out.rfind("Overall verdict: ", 0), 0u) << quiet.out;
    EXPECT_EQ(quiet.status, plain.status);

    struct Case
    {
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        // The label in front of the verdict, not the verdict itself, which differs between
        // machines.
        const char* verdictWord;
    };
    // The order checked is --lang, then LC_ALL, LC_MESSAGES and LANG. The second case leaves
    // LC_ALL at its empty default, so de_AT decides over en_US and selects the German texts.
    const Case cases[] = {
        {{"-q"}, {"LANG=de_DE.UTF-8"}, "Gesamturteil: "},
        {{"-q"}, {"LC_MESSAGES=de_AT", "LANG=en_US.UTF-8"}, "Gesamturteil: "},
        {{"-q"}, {"LC_ALL=C", "LANG=de_DE.UTF-8"}, "Overall verdict: "},  // LC_ALL comes first
        {{"-q", "--lang", "de"}, {"LANG=C"}, "Gesamturteil: "},
        {{"-q", "--lang=en"}, {"LC_ALL=de_DE.UTF-8"}, "Overall verdict: "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.environment) + ::testing::PrintToString(c.arguments));
        const HostRun run = Run(c.arguments, c.environment);
        EXPECT_EQ(run.out.rfind(c.verdictWord, 0), 0u) << run.out;
    }
    // Tags are never translated; display names and verdicts are.
    const Json german = Parsed(Run({"--json"}, {"LANG=de_DE.UTF-8"}));
    EXPECT_EQ(Requirement(german, "MemoryRequirement").at("name"), "Arbeitsspeicher");
}

TEST_F(Report, OnATerminalColourFollowsTheEnvironmentAndProgressIsShown)
{
    // script(1) gives the program a terminal for both outputs, which it then writes as one.
    const std::string script = "/usr/bin/script";
    if (!std::filesystem::exists(script))
        GTEST_SKIP() << "no " << script << " (Debian package bsdutils) to provide a terminal";
    const std::string command = (s_tree->Path() / "bin" / "detect").string();
    struct Case
    {
        std::vector<std::string> environment;
        bool colour;
        bool escapes;  // any escape sequence at all, the progress line's included
    };
    const Case cases[] = {
        {{}, true, true},
        {{"NO_COLOR=1"}, false, true},
        {{"TERM=dumb"}, false, false},
        {{"NO_COLOR="}, true, true},  // set but empty: no effect
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.environment));
        const HostRun run = Run({"-qec", command, "/dev/null"}, c.environment, script);
        EXPECT_LE(run.status, 2) << run.out;
        EXPECT_EQ(run.out.find("\x1b[32m") != std::string::npos, c.colour) << run.out;
        EXPECT_EQ(run.out.find('\x1b') != std::string::npos, c.escapes) << run.out;
        // The progress line counts the tests and is cleared before the report: erased to the
        // line's end, or on a dumb terminal overwritten with blanks.
        EXPECT_NE(run.out.find("\rRunning tests 1/"), std::string::npos) << run.out;
        const std::size_t report = run.out.find("Detection 1.5");
        ASSERT_NE(report, std::string::npos) << run.out;
        if (c.escapes)
            EXPECT_EQ(run.out.compare(report - 4, 4, "\r\x1b[K"), 0) << run.out;
        else
            EXPECT_EQ(run.out.compare(report - 3, 3, "  \r"), 0) << run.out;
    }
}

TEST_F(Report, ListsEveryTagWithItsDisplayName)
{
    // A list of tags is not a verdict: it exits 0 whatever the machine gets.
    const HostRun run = Run({"--list-tags", "--profile", "game-2027"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("Records\n", 0), 0u) << run.out;
    for (const char* line : {"  OperatingSystem ", "  MemoryRequirement ", "Physical memory\n"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << " in\n" << run.out;
}
}  // namespace

namespace
{
// The settable "[list]" / "Name = " pairs of a profile text, list and name folded to lower case;
// what a printed profile writes as a comment (read-only, cannot be addressed) is left out.
std::set<std::string> ProfileKeys(const std::string& text)
{
    const auto lower = [](std::string word) {
        for (char& c : word)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return word;
    };
    std::set<std::string> keys;
    std::string section;
    for (std::string line : SplitLines(text))
    {
        line.erase(0, line.find_first_not_of(" \t"));
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[')
        {
            section = lower(line.substr(1, line.find(']') - 1));
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || section == "profile")
            continue;
        std::string key = line.substr(0, equals);
        key.erase(key.find_last_not_of(" \t") + 1);
        keys.insert(section + "." + lower(key));
    }
    return keys;
}
}  // namespace

// The parameters come from the modules the host loads (whatever interpreters are staged), so a
// parameter added to any list and left out of a shipped profile fails here.
TEST_F(Report, ShippedProfilesSetEveryParameterOfEveryList)
{
    const HostRun printed = Run({"--print-profile"});
    ASSERT_EQ(printed.status, 0) << printed.err;
    const std::set<std::string> parameters = ProfileKeys(printed.out);
    ASSERT_NE(parameters.count("system.minimummemorymib"), 0u) << printed.out;
    const std::filesystem::path profiles = s_tree->Path() / "share" / "detectionapi" / "profiles";
    std::size_t checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(profiles))
    {
        SCOPED_TRACE(entry.path().filename().string());
        const std::set<std::string> named = ProfileKeys(ReadFile(entry.path().string()));
        for (const std::string& parameter : parameters)
            EXPECT_NE(named.count(parameter), 0u) << "the profile leaves out " << parameter;
        ++checked;
    }
    EXPECT_GE(checked, 4u) << "desktop-app, ci-runner, game-2027, os-upgrade";
}


// A minimum above its recommended level: judged with the minimum as both, warned about once on
// standard error with the record's name, shown in the report; the run goes on, and the profile
// is printed as it was set.
TEST_F(Report, ContradictingLevelsAreWarnedAboutOnceAndTheRunGoesOn)
{
    const std::string profile = m_files.Write("contradicting.ini", "[system]\nMinimumMemoryMiB = 4000000\n");
    const std::string warning = "detect: warning: Physical memory: MinimumMemoryMiB 4000000 is above "
                                "RecommendedMemoryMiB 8192; judged with 4000000 as both\n";
    const HostRun text = Run({"--profile", profile});
    EXPECT_EQ(text.status, 1) << text.err;
    EXPECT_NE(text.err.find(warning), std::string::npos) << text.err;
    EXPECT_EQ(text.err.find(warning), text.err.rfind(warning)) << "once";
    EXPECT_NE(text.out.find("minimum 4000000 MiB, recommended 4000000 MiB (raised to the minimum)"), std::string::npos)
        << text.out;

    const HostRun json = Run({"--json", "--profile", profile});
    EXPECT_NE(json.err.find(warning), std::string::npos) << json.err;
    const Json report = Parsed(json);
    const Json& memory = Requirement(report, "MemoryRequirement");
    EXPECT_EQ(memory.at("verdict"), "failed");
    EXPECT_EQ(memory.at("recommended"), "4000000");
    EXPECT_EQ(memory.at("note"), "MinimumMemoryMiB 4000000 is above RecommendedMemoryMiB 8192; judged with 4000000 as both");

    const HostRun printed = Run({"--print-profile", "--profile", profile});
    EXPECT_NE(printed.out.find("\nMinimumMemoryMiB = 4000000\n"), std::string::npos);
    EXPECT_NE(printed.out.find("\nRecommendedMemoryMiB = 8192\n"), std::string::npos) << "printed as set";
}

// A threshold text the record cannot judge is refused where the profile sets it: file:line, the
// accepted values, exit 4 and nothing run.
TEST_F(Report, AThresholdTextThatIsNoValueIsRefusedWithWhatIsAccepted)
{
    struct Row
    {
        const char* line;
        const char* message;
    };
    const Row rows[] = {
        {"RequiredTpm = 2", ":2: the value '2' of 'RequiredTpm' is not one of its choices: none, 1.2, 2.0\n"},
        {"RequiredSecureBoot = Enabled",
         ":2: the value 'Enabled' of 'RequiredSecureBoot' is not one of its choices: off, capable, enabled\n"},
        {"MinimumVulkanVersion = abc", ":2: the value 'abc' of 'MinimumVulkanVersion' is refused (accepted: none or "
                                       "MAJOR.MINOR[.PATCH] in decimal (major up to 127, minor up to 1023, patch up "
                                       "to 4095)); it keeps 'none'\n"},
        {"RequiredX86Features = avx-512f", ":2: the value 'avx-512f' of 'RequiredX86Features' is refused (no such x86 "
                                           "feature: avx-512f; accepted: none or names of mmx sse sse2 sse3 ssse3 "
                                           "sse4_1 sse4_2 popcnt aes pclmulqdq avx f16c fma bmi1 bmi2 avx2 avx512f "
                                           "avx512bw avx512vl sha); it keeps 'sse2 ssse3 sse4_1 sse4_2 popcnt'\n"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.line);
        const std::string profile = m_files.Write("refused.ini", std::string("[system]\n") + row.line + "\n");
        const HostRun run = Run({"--profile", profile});
        EXPECT_EQ(run.status, 4);
        EXPECT_NE(run.err.find("detect: " + profile + row.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << "nothing is run";
    }
}
