// The report formats on reports made by hand, and the text helpers under them: what each format
// writes for edge values, escaping, UTF-8 repair and the whole-or-nothing output file.
#include "MachineFormats.h"
#include "ProfileChoice.h"
#include "ReportModel.h"
#include "ReportOutput.h"
#include "TextFormat.h"
#include "Utf8.h"
#include "platform/SystemText.h"

#include "detectionapi/frontend/LocalizedString.h"
#include "detectionapi/interpretation/InformationString.h"
#include "detectionapi/interpretation/MinimumRecommendedRequirementInt.h"
#include "detectionapi/interpretation/RequirementOs.h"

#include "support/TemporaryDirectory.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
using namespace DetectHost;
using Json = nlohmann::json;

ReportModel SmallReport()
{
    ReportModel report;
    report.toolVersion = "9.8.7";
    report.time = "2027-01-02T03:04:05Z";
    report.host = "box";
    report.verdict = TestBelowRecommended;
    report.evaluated = true;
    report.information.push_back({"Processor", "Processor", "vendor", "AMD EPYC", {}, {}, TestNotEvaluated, "", {}});
    report.requirements.push_back(
        {"MemoryRequirement", "Physical memory", "", "4096", "2048", "8192", TestBelowRecommended, "", {}});
    report.requirements.push_back({"OsRequirement", "Operating system version", "", "Linux", "Linux 4.19",
                                   std::nullopt, TestPassed, "", {}});
    report.requirements.push_back({"MemoryRequirement", "again", "", "1", {}, {}, TestFailed, "", {}});
    report.results = {{"cpu.name", {"AMD \"EPYC\"\\"}}, {"gpu.count", {"2"}}, {"gpu0.vendor.id", {"0x10de"}},
                      {"gpu%u\nname", {"-12.5", "true", "", "7"}}, {"flag", {"true"}}};
    return report;
}

TEST(Formats, JsonHasEveryFieldWithNullsForWhatIsMissing)
{
    ReportModel report = SmallReport();
    report.profile = "Game 2027";
    const Json document = Json::parse(FormatJson(report));
    EXPECT_EQ(document.at("schema"), 1);
    EXPECT_EQ(document.at("tool"), Json({{"name", "detect"}, {"version", "9.8.7"}}));
    EXPECT_EQ(document.at("profile"), "Game 2027");
    EXPECT_EQ(document.at("time"), "2027-01-02T03:04:05Z");
    EXPECT_EQ(document.at("host"), "box");
    EXPECT_EQ(document.at("verdict"), "below recommended");
    EXPECT_EQ(document.at("results").at("cpu.name"), "AMD \"EPYC\"\\");
    EXPECT_EQ(document.at("results").at("gpu%u\nname"), Json::array({"-12.5", "true", "", "7"}));
    EXPECT_EQ(document.at("information"),
              Json::array({{{"tag", "Processor"}, {"name", "Processor"}, {"description", "vendor"}, {"value", "AMD EPYC"}}}));
    const Json& os = document.at("requirements").at(1);
    EXPECT_EQ(os.at("minimum"), "Linux 4.19");
    EXPECT_TRUE(os.at("recommended").is_null());
    EXPECT_EQ(os.at("verdict"), "passed");

    report.profile.reset();
    report.evaluated = false;
    const Json unjudged = Json::parse(FormatJson(report));
    EXPECT_TRUE(unjudged.at("profile").is_null());
    EXPECT_EQ(unjudged.at("verdict"), "not evaluated");
}

TEST(Formats, MetricsTakeDecimalNumbersOnlyAndEscapeTheirLabels)
{
    const std::string metrics = FormatPrometheus(SmallReport());
    const std::string expected =
        "# HELP detectionapi_verdict Overall verdict of the detection: 0 passed, 1 failed, 2 below recommended, 3 not evaluated.\n"
        "# TYPE detectionapi_verdict gauge\n"
        "detectionapi_verdict 2\n"
        "# HELP detectionapi_requirement_verdict Verdict of one requirement: 0 passed, 1 failed, 2 below recommended, 3 not evaluated.\n"
        "# TYPE detectionapi_requirement_verdict gauge\n"
        "detectionapi_requirement_verdict{tag=\"MemoryRequirement\"} 2\n"
        "detectionapi_requirement_verdict{tag=\"OsRequirement\"} 0\n"
        "# HELP detectionapi_result A measured result whose text is a decimal number, by its key.\n"
        "# TYPE detectionapi_result gauge\n"
        "detectionapi_result{key=\"gpu.count\"} 2\n"
        "detectionapi_result{key=\"gpu%u\\nname\",index=\"0\"} -12.5\n"
        "detectionapi_result{key=\"gpu%u\\nname\",index=\"3\"} 7\n";
    EXPECT_EQ(metrics, expected);

    struct Case
    {
        const char* text;
        bool decimal;
    };
    for (const Case& c : {Case{"0", true}, Case{"-7", true}, Case{"12.50", true}, Case{"4294967295", true},
                          Case{"", false}, Case{"-", false}, Case{"1.", false}, Case{".5", false}, Case{"1e3", false},
                          Case{"0x10de", false}, Case{"true", false}, Case{"+3", false}, Case{" 3", false}, Case{"3 ", false}})
        EXPECT_EQ(IsDecimalNumber(c.text), c.decimal) << "'" << c.text << "'";
    EXPECT_EQ(PrometheusLabel("a\\b\"c\nd"), "a\\\\b\\\"c\\nd");
}

TEST(Formats, TextNamesTheRecordsThatSetTheVerdictAndQuietKeepsThatLine)
{
    SetIniPath("");  // no file: every text is its key
    ReportModel report = SmallReport();
    report.deciding = {"Physical memory"};
    EXPECT_EQ(FormatText(report, TextStyle(), true), "OverallVerdict: TestBelowRecommended (Physical memory)\n");
    TextStyle colored;
    colored.color = true;
    EXPECT_EQ(FormatOverall(report, colored), "OverallVerdict: \x1b[33mTestBelowRecommended\x1b[0m (Physical memory)\n");
    report.evaluated = false;
    report.deciding.clear();
    EXPECT_EQ(FormatOverall(report, TextStyle()), "OverallVerdict: TestNotEvaluated\n");
}

TEST(Formats, RowsSayWhatIsMissingInTheirOwnUnits)
{
    SetIniPath(SHIPPED_INI);
    struct Case
    {
        int value;
        int tolerance;
        const char* answer;
    };
    const Case cases[] = {
        {4096, 0, "needs 8192 MiB, has 4096 MiB; 4096 MiB short"},  // below recommended: against 8192
        {1024, 0, "needs 2048 MiB, has 1024 MiB; 1024 MiB short"},  // failed: against the minimum
        {1024, 512, "needs 2048 MiB, has 1024 MiB (+512 MiB allowed); 512 MiB short"},
        {9000, 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.answer);
        MinimumRecommendedRequirementInt record("MemoryRequirement", "d", 2048, 8192, c.value, c.tolerance);
        record.Test();
        const RecordRow row = MakeRow(record);
        EXPECT_EQ(row.answer, c.answer);
        EXPECT_EQ(row.minimum, "2048");
        EXPECT_EQ(row.recommended, "8192");
        ASSERT_TRUE(row.amount.has_value());
        EXPECT_EQ(row.amount->value, c.value);
    }
    RequirementOs os("OsRequirement", "d", {"Linux", 4, 19}, {"Debian", 4, 9});
    os.Test();
    const RecordRow osRow = MakeRow(os);
    EXPECT_EQ(osRow.answer, "needs Linux 4.19, has 4.9");
    EXPECT_EQ(osRow.minimum, "Linux 4.19");
    EXPECT_FALSE(osRow.recommended.has_value());
    InformationString plain("Processor", "vendor", "AMD");
    EXPECT_FALSE(MakeRow(plain).minimum.has_value());
}

TEST(Formats, BarsShowTheValueAgainstBothLevels)
{
    EXPECT_EQ(AmountBar({8, 4, 8}, 10), "[####|###|.]");
    EXPECT_EQ(AmountBar({0, 4, 8}, 10), "[....|...|.]");
    EXPECT_EQ(AmountBar({100, 4, 8}, 10), "[|#######..]");  // the scale ends a quarter past the value
    EXPECT_EQ(AmountBar({0, 0, 0}, 4), "[|...]");
}

TEST(Formats, BytesThatAreNotUtf8AreRepairedOrConverted)
{
    struct Case
    {
        const char* input;
        const char* replaced;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"\xE2\x82\xAC 5", "\xE2\x82\xAC 5"},              // the euro sign is kept
        {"J\xFCrgen", "J\xEF\xBF\xBDrgen"},                // a Latin-1 byte
        {"\xC0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD"},          // an overlong NUL
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
        {"end\xE2\x82", "end\xEF\xBF\xBD\xEF\xBF\xBD"},    // cut short
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ReplaceInvalidUtf8(c.input), c.replaced) << c.input;
        EXPECT_EQ(IsUtf8(c.input), std::string(c.input) == c.replaced) << c.input;
    }
#if defined(_WIN32)
    // Windows: text of the system's code page (Western under Wine and on most machines).
    EXPECT_EQ(SystemText::ToUtf8("J\xFCrgen"), "J\xC3\xBCrgen");
#else
    EXPECT_EQ(SystemText::ToUtf8("J\xFCrgen"), "J\xEF\xBF\xBDrgen");
#endif
    EXPECT_EQ(SystemText::ToUtf8("\xE2\x82\xAC"), "\xE2\x82\xAC");
}

TEST(Formats, OutputFileIsWrittenWholeOrLeftAlone)
{
    TemporaryDirectory folder;
    const std::string target = (folder.Path() / "detect.prom").string();
    std::ofstream(target) << "old";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(target, "new text\n", error)) << error;
    std::ifstream in(target, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "new text\n");

    EXPECT_FALSE(WriteFileAtomically((folder.Path() / "missing" / "x").string(), "y", error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u) << "no temporary file is left";
}

TEST(Formats, ClosestTagIgnoresCaseThenAllowsTwoEdits)
{
    const std::vector<std::string> tags = {"MemoryRequirement", "CoreRequirement", "OsRequirement"};
    EXPECT_EQ(ClosestMatch("memoryrequirement", tags), "MemoryRequirement");
    EXPECT_EQ(ClosestMatch("MemoryRequirment", tags), "MemoryRequirement");
    EXPECT_EQ(ClosestMatch("OsRequirements", tags), "OsRequirement");
    EXPECT_EQ(ClosestMatch("Disk", tags), "");
}
}  // namespace
