// An interpreter detect has never seen (tests/host/modules/ThirdPartyInterpreter.cpp), beside the
// shipped ones: its records get their own group, gauges, answers and notes in every format, and
// their names from the texts that ship beside the module.
#include "HostRun.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using Json = nlohmann::json;

// Fixture in which one copied tree, with the extra module installed, serves the whole suite, while
// the registry directory belongs to a single test. Tests may therefore read the tree but must not
// change it.
class ThirdParty : public ::testing::Test
{
protected:
    // Runs once, before the first test. The module goes into a copy, so the staged tree at
    // DETECT_HOST gains no extra interpreter that other users of it would then see.
    static void SetUpTestSuite()
    {
        s_tree = std::make_unique<TemporaryDirectory>();
        CopyStagedTree(DETECT_HOST, s_tree->Path());
        // Each suffix is appended to the full file name, extension included: acoustics.intr is
        // joined by acoustics.intr.ini and acoustics.intr.de.ini. copy_file creates no directories
        // and throws when a source is absent, so the plugins directory must already exist in the
        // copied tree.
        const std::filesystem::path module = THIRD_PARTY_MODULE;
        const std::filesystem::path plugins = s_tree->Path() / "lib" / "detectionapi" / "plugins";
        // The build put the texts beside the module, as an installation does.
        for (const std::string suffix : {"", ".ini", ".de.ini"})
            std::filesystem::copy_file(module.string() + suffix, plugins / (module.filename().string() + suffix));
    }
    static void TearDownTestSuite() { s_tree.reset(); }

    // Runs the copied program under fixed settings. Empty LC_ALL and LC_MESSAGES count as unset,
    // which leaves LANG=C to pick the language, so the English names expected below don't depend
    // on the developer's locale.
    HostRun Run(const std::vector<std::string>& arguments) const
    {
        return RunProgram((s_tree->Path() / "bin" / "detect").string(), arguments,
                          {"DETECTIONAPI_REGISTRY=" + m_registry.Path().string(), "LC_ALL=", "LC_MESSAGES=", "LANG=C",
                           "NO_COLOR=", "TERM=xterm"});
    }

    // Returns a reference into the given array, so the parsed report must be kept in a variable
    // for as long as the record is used.
    static const Json& Record(const Json& records, const std::string& tag)
    {
        for (const Json& row : records)
            if (row.at("tag") == tag)
                return row;
        // Throws because the fatal ASSERT macros work only in functions returning void; GoogleTest
        // turns the exception into a failure of the running test.
        throw std::runtime_error("no record " + tag);
    }

    // GoogleTest builds a new fixture object for each test, so settings can't carry over from one
    // test to the next, though runs within one test share them.
    TemporaryDirectory m_registry;
    static std::unique_ptr<TemporaryDirectory> s_tree;
};
std::unique_ptr<TemporaryDirectory> ThirdParty::s_tree;

TEST_F(ThirdParty, TheTextReportAnswersInItsUnitsWithItsNamesAndNotes)
{
    // The output is captured rather than shown on a terminal, so colour has to be forced for the
    // escape sequences checked at the end.
    const HostRun run = Run({"--color=always"});
    ASSERT_LE(run.status, 2) << run.err;
    const std::size_t headroom = run.out.find("Headroom ");
    ASSERT_NE(headroom, std::string::npos) << "the name from acoustics.intr.ini\n" << run.out;
    // Cuts out the one line, so that text from another record can't satisfy the checks on it.
    const std::string line = run.out.substr(headroom, run.out.find('\n', headroom) - headroom);
    // 25 dB lies above the minimum of 20 but under the recommended 40, so the shortfall is counted
    // from the recommendation: 40 - 25 = 15.
    EXPECT_NE(line.find("(measured at the line output); needs 40 dB, has 25 dB; 15 dB short; measured with the lid "
                        "closed"),
              std::string::npos)
        << line;
    EXPECT_NE(line.find("  [#"), std::string::npos) << "a bar for the amount: " << line;
    EXPECT_NE(run.out.find("Codec version"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("; needs 2.1, has 1.4"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Channels "), std::string::npos) << run.out;
    // Headroom alone is only below recommended; the codec's 1.4 against a minimum of 2.1 is enough
    // to fail the whole report.
    EXPECT_NE(run.out.find("Overall verdict: \x1b[31mfailed\x1b[0m"), std::string::npos) << run.out;
}

TEST_F(ThirdParty, JsonCarriesItsGroupNumbersAndNote)
{
    const HostRun run = Run({"--json"});
    ASSERT_LE(run.status, 2) << run.err;
    const Json report = Json::parse(run.out);
    const Json& headroom = Record(report.at("requirements"), "HeadroomRequirement");
    EXPECT_EQ(headroom.at("name"), "Headroom");
    EXPECT_EQ(headroom.at("group"), "acoustics");
    EXPECT_EQ(headroom.at("unit"), "dB");
    EXPECT_EQ(headroom.at("number"), 25);
    // The limit appears twice, as display text and as a number, and a JSON string never equals an
    // integer, so the types are checked too.
    EXPECT_EQ(headroom.at("minimum"), "20");
    EXPECT_EQ(headroom.at("minimum_number"), 20);
    EXPECT_EQ(headroom.at("recommended_number"), 40);
    EXPECT_EQ(headroom.at("verdict"), "below recommended");
    EXPECT_EQ(headroom.at("note"), "measured with the lid closed");
    const Json& codec = Record(report.at("requirements"), "CodecRequirement");
    EXPECT_EQ(codec.at("minimum"), "2.1");
    // A version such as 1.4 is not an amount. The key must still be present, since at() throws on
    // a missing one.
    EXPECT_TRUE(codec.at("number").is_null());
    EXPECT_EQ(codec.at("verdict"), "failed");
    const Json& channels = Record(report.at("information"), "ChannelCount");
    EXPECT_EQ(channels.at("group"), "acoustics");
    EXPECT_EQ(channels.at("unit"), "channels");
    EXPECT_EQ(channels.at("number"), 6);
    EXPECT_EQ(report.at("verdict"), "failed");
}

TEST_F(ThirdParty, HtmlGivesItsGroupAHeadingAndItsAmountAGauge)
{
    const HostRun run = Run({"--format=html"});
    ASSERT_LE(run.status, 2) << run.err;
    const std::string& page = run.out;
    EXPECT_NE(page.find("<h3>Acoustics</h3>\n<table class=\"rows information\" data-group=\"acoustics\">"),
              std::string::npos);
    const std::size_t row = page.find("<tr class=\"below-recommended\" data-tag=\"HeadroomRequirement\">");
    ASSERT_NE(row, std::string::npos);
    const std::string html = page.substr(row, page.find("</tr>", row) - row);
    EXPECT_NE(html.find("<svg class=\"gauge\""), std::string::npos) << html;
    EXPECT_NE(html.find("25 dB<span class=\"missing\">needs 40 dB, has 25 dB; 15 dB short</span><span "
                        "class=\"note\">measured with the lid closed</span>"),
              std::string::npos)
        << html;
    // The two escaped bytes are a middle dot in UTF-8.
    EXPECT_NE(html.find("<span class=\"scale\">minimum 20 dB \xC2\xB7 recommended 40 dB</span>"), std::string::npos)
        << html;
    EXPECT_EQ(page.find("data-group=\"other\""), std::string::npos) << "nothing lands in other";
}

TEST_F(ThirdParty, MetricsCarryItsNumbers)
{
    const HostRun run = Run({"--format=prometheus"});
    ASSERT_LE(run.status, 2) << run.err;
    // The closing newline belongs to each expected line: without it a value of 25 would also match
    // 250. The verdict 2 stands for below recommended, and the note travels in a label with a
    // constant 1 as its value.
    for (const char* line :
         {"detectionapi_requirement_verdict{tag=\"HeadroomRequirement\",profile=\"\"} 2\n",
          "detectionapi_requirement_value{tag=\"HeadroomRequirement\",group=\"acoustics\",unit=\"dB\"} 25\n",
          "detectionapi_requirement_minimum{tag=\"HeadroomRequirement\",group=\"acoustics\",unit=\"dB\"} 20\n",
          "detectionapi_requirement_recommended{tag=\"HeadroomRequirement\",group=\"acoustics\",unit=\"dB\"} 40\n",
          "detectionapi_information_value{tag=\"ChannelCount\",group=\"acoustics\",unit=\"channels\"} 6\n",
          "detectionapi_record_note{tag=\"HeadroomRequirement\",note=\"measured with the lid closed\"} 1\n"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
}

TEST_F(ThirdParty, TextsBesideTheModuleFollowTheLanguageAndNeverOverrideTheMainFile)
{
    const HostRun german = Run({"--format=html", "--lang", "de"});
    ASSERT_LE(german.status, 2) << german.err;
    EXPECT_NE(german.out.find("<h3>Akustik</h3>"), std::string::npos);
    EXPECT_NE(german.out.find(">Reserve<"), std::string::npos) << "from acoustics.intr.de.ini";
    EXPECT_NE(german.out.find(">Codec version<"), std::string::npos) << "the English file fills what it lacks";
    EXPECT_NE(german.out.find(">Arbeitsspeicher<"), std::string::npos) << "the main file's texts are kept";

    // The module's parameters are listed by the library like the shipped ones.
    const HostRun profile = Run({"--print-profile"});
    // Exactly 0 is required here, whereas the reports above may end with up to 2.
    EXPECT_EQ(profile.status, 0) << profile.err;
    EXPECT_NE(profile.out.find("[acoustics]\n"), std::string::npos) << profile.out;
    // With a fresh registry this is the module's own default, the same 20 that the reports give as
    // the minimum.
    EXPECT_NE(profile.out.find("MinimumHeadroomDb = 20\n"), std::string::npos) << profile.out;
}
}  // namespace
