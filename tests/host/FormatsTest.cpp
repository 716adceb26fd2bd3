// The report formats on reports made by hand, and the text helpers under them: what each format
// writes for edge values, escaping, UTF-8 repair and the whole-or-nothing output file.
#include "HtmlFormat.h"
#include "MachineFormats.h"
#include "ProfileChoice.h"
#include "ReportModel.h"
#include "ReportOutput.h"
#include "TerminalText.h"
#include "TextFormat.h"
#include "platform/SystemText.h"

#include "detectionapi/core/Utf8.h"
#include "detectionapi/interpretation/InformationString.h"
#include "detectionapi/interpretation/MinimumRecommendedRequirementInt.h"
#include "detectionapi/interpretation/RecordDescription.h"
#include "detectionapi/interpretation/RequirementOs.h"
#include "detectionapi/localization/LocalizedString.h"

#include "support/TemporaryDirectory.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
using namespace DetectHost;
using Json = nlohmann::json;

// How often needle occurs in text.
std::size_t Occurrences(const std::string& text, const std::string& needle)
{
    // The search goes on behind the whole match, so overlapping hits count once: "aa" is found
    // once in "aaa". The needle must not be empty, because its length is what moves the search
    // forward.
    std::size_t count = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
        ++count;
    return count;
}

// A row as the model makes it from a record, its texts given.
RecordRow Row(std::string tag, std::string name, std::string description, std::string value,
              std::optional<std::string> minimum = std::nullopt, std::optional<std::string> recommended = std::nullopt,
              ETestResult verdict = TestNotEvaluated, std::string group = std::string())
{
    // Amount, numbers, unit, note and answer stay at their defaults; a test that needs them sets
    // them on the row afterwards.
    RecordRow row;
    row.tag = std::move(tag);
    row.name = std::move(name);
    row.description = std::move(description);
    row.value = std::move(value);
    row.minimum = std::move(minimum);
    row.recommended = std::move(recommended);
    row.verdict = verdict;
    row.group = std::move(group);
    return row;
}

ReportModel SmallReport()
{
    // The verdicts here are set by hand and not worked out from one another: the last requirement
    // failed while the whole is below recommended. The formats must print what the model says and
    // not judge again.
    ReportModel report;
    report.toolVersion = "9.8.7";
    report.time = "2027-01-02T03:04:05Z";
    report.host = "box";
    report.verdict = TestBelowRecommended;
    report.evaluated = true;
    report.information.push_back(Row("Processor", "Processor", "vendor", "AMD EPYC"));
    report.requirements.push_back(
        Row("MemoryRequirement", "Physical memory", "", "4096", "2048", "8192", TestBelowRecommended));
    report.requirements.push_back(
        Row("OsRequirement", "Operating system version", "", "Linux", "Linux 4.19", std::nullopt, TestPassed));
    // A second record with a tag already used. Formats that list rows must show both, the metrics
    // only the first, as two series with the same labels would clash.
    report.requirements.push_back(Row("MemoryRequirement", "again", "", "1", {}, {}, TestFailed));
    // Chosen for their edges: quotes and a backslash in a value, a hex number, a percent sign and
    // a line break in a key, a list mixing numbers, a word and an empty text, and a truth value.
    report.results = {{"cpu.name", {"AMD \"EPYC\"\\"}}, {"gpu.count", {"2"}}, {"gpu0.vendor.id", {"0x10de"}},
                      {"gpu%u\nname", {"-12.5", "true", "", "7"}}, {"flag", {"true"}}};
    return report;
}

TEST(Formats, JsonHasEveryFieldWithNullsForWhatIsMissing)
{
    ReportModel report = SmallReport();
    report.profile = "Game 2027";
    // Read back through the parser, so the test is about content and not about spacing.
    const Json document = Json::parse(FormatJson(report));
    EXPECT_EQ(document.at("schema"), 2);
    EXPECT_EQ(document.at("tool"), Json({{"name", "detect"}, {"version", "9.8.7"}}));
    EXPECT_EQ(document.at("profile"), "Game 2027");
    EXPECT_EQ(document.at("time"), "2027-01-02T03:04:05Z");
    EXPECT_EQ(document.at("host"), "box");
    EXPECT_EQ(document.at("verdict"), "below recommended");
    // A key with one value gives a plain text, a key with several gives an array. The measured
    // values stay texts even where they look like numbers.
    EXPECT_EQ(document.at("results").at("cpu.name"), "AMD \"EPYC\"\\");
    EXPECT_EQ(document.at("results").at("gpu%u\nname"), Json::array({"-12.5", "true", "", "7"}));
    // Compared as a whole array, so a field added to or dropped from an information record fails
    // here. Fields the row leaves unset must be present as null and not be missing.
    EXPECT_EQ(document.at("information"),
              Json::array({{{"tag", "Processor"}, {"name", "Processor"}, {"description", "vendor"}, {"value", "AMD EPYC"},
                            {"group", nullptr}, {"unit", nullptr}, {"number", nullptr}, {"note", nullptr}}}));
    const Json& os = document.at("requirements").at(1);
    EXPECT_EQ(os.at("minimum"), "Linux 4.19");
    EXPECT_TRUE(os.at("recommended").is_null());
    EXPECT_TRUE(os.at("minimum_number").is_null());
    EXPECT_EQ(os.at("verdict"), "passed");

    // The report's verdict is still TestBelowRecommended; clearing evaluated alone must turn the
    // written verdict into "not evaluated".
    report.profile.reset();
    report.evaluated = false;
    const Json unjudged = Json::parse(FormatJson(report));
    EXPECT_TRUE(unjudged.at("profile").is_null());
    EXPECT_EQ(unjudged.at("verdict"), "not evaluated");
}

TEST(Formats, JsonNumbersStayNumbers)
{
    ReportModel report = SmallReport();
    // A reference into the report, so the fields set below are the ones FormatJson sees.
    RecordRow& memory = report.requirements[0];
    memory.group = "memory";
    memory.unit = "MiB";
    memory.number = 4096;
    memory.minimumNumber = 2048;
    memory.recommendedNumber = 0.5;
    memory.note = "a note";
    // JSON has no notation for NaN. The key must stay, with null as its value.
    report.requirements[1].number = std::nan("");
    const Json document = Json::parse(FormatJson(report));
    const Json& row = document.at("requirements").at(0);
    EXPECT_EQ(row.at("group"), "memory");
    EXPECT_EQ(row.at("unit"), "MiB");
    // The model holds doubles, and 4096.0 would compare equal to 4096 too. Asking for an integer
    // type is what shows that the text was written without a fraction.
    EXPECT_TRUE(row.at("number").is_number_integer()) << row;
    EXPECT_EQ(row.at("number"), 4096);
    EXPECT_EQ(row.at("minimum_number"), 2048);
    EXPECT_EQ(row.at("recommended_number"), 0.5);
    EXPECT_EQ(row.at("minimum"), "2048") << "the level texts stay beside the numbers";
    EXPECT_EQ(row.at("note"), "a note");
    EXPECT_TRUE(document.at("requirements").at(1).at("number").is_null()) << "no number JSON cannot hold";
    // The fields in their documented order, each once.
    const nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(FormatJson(report));
    // Taken from an ordered_json, because the plain json type sorts its keys and would hide the
    // order they were written in.
    std::vector<std::string> keys;
    for (const auto& item : ordered.at("requirements").at(0).items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"tag", "name", "description", "value", "group", "unit", "number",
                                              "minimum", "recommended", "minimum_number", "recommended_number",
                                              "verdict", "note"}));

    // Whole numbers appear without a point and with all their digits, where a stream's default six
    // digits would turn 4294967295 into 4.29497e+09. Fractions are as short as they can be, 0.1
    // and not 0.10000000000000001, and very large values take an exponent.
    struct Case
    {
        double number;
        const char* text;
    };
    for (const Case& c : {Case{8192, "8192"}, Case{-3, "-3"}, Case{0.5, "0.5"}, Case{0.1, "0.1"}, Case{1.25, "1.25"},
                          Case{1e20, "1e+20"}, Case{4294967295.0, "4294967295"}})
        EXPECT_EQ(NumberText(c.number), c.text) << c.number;
}

TEST(Formats, MetricsTakeDecimalNumbersOnlyAndEscapeTheirLabels)
{
    ReportModel report = SmallReport();
    report.unixTime = 1798945445;
    report.profile = "Game \"2027\"";
    const std::string metrics = FormatPrometheus(report);
    // The run made its report, so both timestamps are equal. The second MemoryRequirement record
    // is left out. Of the results, "cpu.name", the hex id and the truth value are not decimal and
    // give no line. Of the list, the first and fourth values remain and keep their places in the
    // full list as index, 0 and 3, so a series does not change its label when a neighbour stops
    // being a number.
    const std::string expected =
        "# HELP detectionapi_run_success 1 when the last run of the detection made its report, 0 when it failed.\n"
        "# TYPE detectionapi_run_success gauge\n"
        "detectionapi_run_success 1\n"
        "# HELP detectionapi_last_run_timestamp_seconds When the detection last ran, in Unix seconds.\n"
        "# TYPE detectionapi_last_run_timestamp_seconds gauge\n"
        "detectionapi_last_run_timestamp_seconds 1798945445\n"
        "# HELP detectionapi_last_success_timestamp_seconds When the detection last made its report, in Unix seconds.\n"
        "# TYPE detectionapi_last_success_timestamp_seconds gauge\n"
        "detectionapi_last_success_timestamp_seconds 1798945445\n"
        "# HELP detectionapi_verdict Overall verdict of the detection: 0 passed, 1 failed, 2 below recommended, 3 not evaluated.\n"
        "# TYPE detectionapi_verdict gauge\n"
        "detectionapi_verdict{profile=\"Game \\\"2027\\\"\"} 2\n"
        "# HELP detectionapi_requirement_verdict Verdict of one requirement: 0 passed, 1 failed, 2 below recommended, 3 not evaluated.\n"
        "# TYPE detectionapi_requirement_verdict gauge\n"
        "detectionapi_requirement_verdict{tag=\"MemoryRequirement\",profile=\"Game \\\"2027\\\"\"} 2\n"
        "detectionapi_requirement_verdict{tag=\"OsRequirement\",profile=\"Game \\\"2027\\\"\"} 0\n"
        "# HELP detectionapi_result A measured result whose text is a decimal number, by its key.\n"
        "# TYPE detectionapi_result gauge\n"
        "detectionapi_result{key=\"gpu.count\"} 2\n"
        "detectionapi_result{key=\"gpu%u\\nname\",index=\"0\"} -12.5\n"
        "detectionapi_result{key=\"gpu%u\\nname\",index=\"3\"} 7\n";
    EXPECT_EQ(metrics, expected);

    // Accepted are an optional minus, digits, and a point only with digits on both sides. The plus
    // sign, exponents, hex and surrounding blanks are refused, though a general number parser
    // would take several of them.
    struct Case
    {
        const char* text;
        bool decimal;
    };
    for (const Case& c : {Case{"0", true}, Case{"-7", true}, Case{"12.50", true}, Case{"4294967295", true},
                          Case{"", false}, Case{"-", false}, Case{"1.", false}, Case{".5", false}, Case{"1e3", false},
                          Case{"0x10de", false}, Case{"true", false}, Case{"+3", false}, Case{" 3", false}, Case{"3 ", false}})
        EXPECT_EQ(IsDecimalNumber(c.text), c.decimal) << "'" << c.text << "'";
    // The three characters Prometheus wants escaped in a label value: backslash, double quote and
    // line break.
    EXPECT_EQ(PrometheusLabel("a\\b\"c\nd"), "a\\\\b\\\"c\\nd");

    // Without a profile the label is empty, which Prometheus takes as no label.
    report.profile.reset();
    // The leading line break ties the match to the start of a line, and the closing one makes 2
    // the whole value.
    EXPECT_NE(FormatPrometheus(report).find("\ndetectionapi_verdict{profile=\"\"} 2\n"), std::string::npos);
}

TEST(Formats, AFailedRunsMetricsSayItFailedAndCarryOnlyTheLastSuccess)
{
    // The first argument is the time of this run, the second that of the last good one, an hour
    // earlier here. There is no verdict or result line, as a failed run has nothing measured to
    // give.
    const std::string failed = FormatFailedRunPrometheus(1798949045, 1798945445);
    EXPECT_EQ(failed,
              "# HELP detectionapi_run_success 1 when the last run of the detection made its report, 0 when it failed.\n"
              "# TYPE detectionapi_run_success gauge\n"
              "detectionapi_run_success 0\n"
              "# HELP detectionapi_last_run_timestamp_seconds When the detection last ran, in Unix seconds.\n"
              "# TYPE detectionapi_last_run_timestamp_seconds gauge\n"
              "detectionapi_last_run_timestamp_seconds 1798949045\n"
              "# HELP detectionapi_last_success_timestamp_seconds When the detection last made its report, in Unix seconds.\n"
              "# TYPE detectionapi_last_success_timestamp_seconds gauge\n"
              "detectionapi_last_success_timestamp_seconds 1798945445\n");
    // Searching for the bare name also rules out its HELP and TYPE lines, which would otherwise
    // announce a metric without a value.
    EXPECT_EQ(FormatFailedRunPrometheus(7, std::nullopt).find("last_success"), std::string::npos)
        << "no success ever: no series rather than an invented time";

    // The carried value, read back from the document being replaced: failed and successful ones
    // alike; anything else carries nothing.
    ReportModel report = SmallReport();
    report.unixTime = 1798945445;
    // The whole text of the file about to be replaced, and what the next failed run may carry on
    // from it.
    struct Case
    {
        std::string previous;
        std::optional<long long> lastSuccess;
    };
    // The first two cases close the circle: what either writer puts out must be readable here, so
    // the time of the last success survives a series of failures. The rest must yield nothing: a
    // negative number, an exponent, a value past the range of long long, a longer metric name that
    // merely ends the same, and the metric with labels. A wrong time would be worse than none.
    const Case cases[] = {
        {FormatPrometheus(report), 1798945445},
        {failed, 1798945445},
        {FormatFailedRunPrometheus(9, std::nullopt), std::nullopt},
        {"detectionapi_last_success_timestamp_seconds 12", 12},  // no final line break
        {"", std::nullopt},
        {"old content\n", std::nullopt},
        {"detectionapi_last_success_timestamp_seconds -5\n", std::nullopt},
        {"detectionapi_last_success_timestamp_seconds 1.5e9\n", std::nullopt},
        {"detectionapi_last_success_timestamp_seconds 99999999999999999999\n", std::nullopt},
        {"x_detectionapi_last_success_timestamp_seconds 12\n", std::nullopt},
        {"detectionapi_last_success_timestamp_seconds{a=\"b\"} 12\n", std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.previous);
        EXPECT_EQ(LastSuccessOf(c.previous), c.lastSuccess);
    }
}

TEST(Formats, MetricsCarryTheRecordsNumbersAndNotes)
{
    ReportModel report = SmallReport();
    // Only the first requirement and the information record get full data. The operating system
    // row keeps no number and so serves as the one without a value series.
    report.requirements[0].group = "memory";
    report.requirements[0].unit = "MiB";
    report.requirements[0].number = 4096;
    report.requirements[0].minimumNumber = 2048;
    report.requirements[0].recommendedNumber = 8192;
    report.requirements[2].number = 1;  // a second record of the tag: the first one's series stands
    // This record has no group and no unit. The expected line below carries the tag alone, so
    // unset labels are left out and not written empty.
    report.information[0].number = 2.5;
    report.information[0].note = "say \"hi\"";
    const std::string metrics = FormatPrometheus(report);
    // Each line is looked up with its closing line break, which keeps 4096 from matching a longer
    // number. A note is a text, so it travels as a label on a series whose value is a constant 1.
    for (const char* line :
         {"detectionapi_requirement_value{tag=\"MemoryRequirement\",group=\"memory\",unit=\"MiB\"} 4096\n",
          "detectionapi_requirement_minimum{tag=\"MemoryRequirement\",group=\"memory\",unit=\"MiB\"} 2048\n",
          "detectionapi_requirement_recommended{tag=\"MemoryRequirement\",group=\"memory\",unit=\"MiB\"} 8192\n",
          "detectionapi_information_value{tag=\"Processor\"} 2.5\n",
          "detectionapi_record_note{tag=\"Processor\",note=\"say \\\"hi\\\"\"} 1\n"})
        EXPECT_NE(metrics.find(line), std::string::npos) << line << metrics;
    // Two requirements with this tag have a number, 4096 and 1, but one series is written. The
    // check on the TYPE line matters too, as Prometheus allows one for each metric name.
    EXPECT_EQ(Occurrences(metrics, "detectionapi_requirement_value{"), 1u);
    EXPECT_EQ(Occurrences(metrics, "# TYPE detectionapi_requirement_value gauge\n"), 1u);
}

TEST(Formats, TextNamesTheRecordsThatSetTheVerdictAndQuietKeepsThatLine)
{
    SetIniPath("");  // no file: every text is its key
    ReportModel report = SmallReport();
    // The names are given by hand; the formatter prints them in brackets behind the verdict and
    // does not look for them in the rows.
    report.deciding = {"Physical memory"};
    // The third argument asks for the quiet form, where the overall line is the entire output. The
    // comparison is for equality, so any further line fails.
    EXPECT_EQ(FormatText(report, TextStyle(), true), "OverallVerdict: TestBelowRecommended (Physical memory)\n");
    TextStyle colored;
    colored.color = true;
    // The colour wraps the verdict word alone, leaving the label and the names in brackets plain.
    // 33 is yellow.
    EXPECT_EQ(FormatOverall(report, colored), "OverallVerdict: \x1b[33mTestBelowRecommended\x1b[0m (Physical memory)\n");
    // As in the JSON, evaluated wins over the verdict still stored in the report. With no deciding
    // names the brackets go as well.
    report.evaluated = false;
    report.deciding.clear();
    EXPECT_EQ(FormatOverall(report, TextStyle()), "OverallVerdict: TestNotEvaluated\n");
}

// What a missed row lacks comes from what the record describes of itself, whatever its class.
TEST(Formats, RowsSayWhatIsMissingInTheirOwnUnits)
{
    // The answers are sentences built from the shipped texts, so a change of wording there shows
    // up in this test.
    SetIniPath(SHIPPED_INI);
    struct Case
    {
        int value;
        int tolerance;
        ETestResult verdict;
        const char* answer;
    };
    // A failed row is measured against the minimum, one below recommended against the recommended
    // level. The tolerance shortens the gap but not the stated need: 2048 - 1024 - 512 leaves 512
    // MiB short, with the 512 allowed named beside what the machine has. A passed row has no
    // answer.
    const Case cases[] = {
        {4096, 0, TestBelowRecommended, "needs 8192 MiB, has 4096 MiB; 4096 MiB short"},  // against 8192
        {1024, 0, TestFailed, "needs 2048 MiB, has 1024 MiB; 1024 MiB short"},  // failed: against the minimum
        {1024, 512, TestFailed, "needs 2048 MiB, has 1024 MiB (+512 MiB allowed); 512 MiB short"},
        {9000, 0, TestPassed, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.answer);
        // A record of a plain text class whose shown value holds no number. Whatever figures reach
        // the row must therefore come from the description attached below.
        InformationString record("AnyAmount", "d", "shown as the record says");
        // The verdict is set directly, as this class has no levels to test against.
        record.SetTestResult(c.verdict);
        RecordDescription description;
        description.group = "memory";
        description.unit = "MiB";
        description.number = c.value;
        description.minimum = "2048";
        description.recommended = "8192";
        description.minimumNumber = 2048;
        description.recommendedNumber = 8192;
        // The shortfall is worked out here as an interpreter would hand it over, with the
        // tolerance already taken off. For a passed row it stays unset, and no answer follows.
        if (c.verdict != TestPassed)
            description.shortfall = (c.verdict == TestFailed ? 2048 : 8192) - c.value - c.tolerance;
        DescribeRecord(record, description);
        // The row is made after the description is attached, since MakeRow takes the levels, the
        // unit and the numbers from it.
        const RecordRow row = MakeRow(record);
        EXPECT_EQ(row.answer, c.answer);
        EXPECT_EQ(row.minimum, "2048");
        EXPECT_EQ(row.recommended, "8192");
        EXPECT_EQ(row.group, "memory");
        // ASSERT stops the test here if there is no amount, because the next lines read through
        // the optional.
        ASSERT_TRUE(row.amount.has_value());
        EXPECT_EQ(row.amount->value, c.value);
        EXPECT_EQ(row.amount->recommended, 8192);
    }
    // Levels that are texts and not amounts. 4.9 is below 4.19 as a version, though not as a
    // decimal number.
    RequirementOs os("OsRequirement", "d", {"Linux", 4, 19}, {"Debian", 4, 9});
    os.Test();
    RecordDescription levels;
    // No numbers and no shortfall are given, so the answer states need and possession and stops
    // there. What the machine has comes from valueText, which is why "Debian" does not appear.
    levels.minimum = "Linux 4.19";
    levels.valueText = "4.9";
    DescribeRecord(os, levels);
    const RecordRow osRow = MakeRow(os);
    EXPECT_EQ(osRow.answer, "needs Linux 4.19, has 4.9");
    EXPECT_EQ(osRow.minimum, "Linux 4.19");
    EXPECT_FALSE(osRow.recommended.has_value());
    EXPECT_FALSE(osRow.amount.has_value()) << "no gauge without numbers";
    // Describing the record again replaces the earlier description. The minimum is still there,
    // but without a valueText no answer is made.
    levels.valueText.clear();
    DescribeRecord(os, levels);
    EXPECT_EQ(MakeRow(os).answer, "") << "nothing named: the value text says it";
    // A record that describes nothing shows no levels, whatever its class holds.
    MinimumRecommendedRequirementInt bare("MemoryRequirement", "d", 2048, 8192, 1024, 0);
    // The test is run, so the record has a verdict and levels of its own; the row must still show
    // neither level nor amount nor answer.
    bare.Test();
    const RecordRow bareRow = MakeRow(bare);
    EXPECT_FALSE(bareRow.minimum.has_value());
    EXPECT_FALSE(bareRow.amount.has_value());
    EXPECT_EQ(bareRow.answer, "");
}

TEST(Formats, BarsShowTheValueAgainstBothLevels)
{
    // The arguments are value, minimum, recommended, then the number of cells. With 8 as the
    // largest figure the scale ends at 10, one unit per cell: the value fills cells 0 to 7, and
    // the marks at 4 and 8 are drawn over it.
    EXPECT_EQ(AmountBar({8, 4, 8}, 10), "[####|###|.]");
    // Same scale as above, now set by the recommended level, so an empty bar still shows where
    // both marks lie.
    EXPECT_EQ(AmountBar({0, 4, 8}, 10), "[....|...|.]");
    // The scale ends at 125, which is 12.5 per cell. The value reaches eight cells, and the levels
    // 4 and 8 both fall into the first, where one mark stands for the two.
    EXPECT_EQ(AmountBar({100, 4, 8}, 10), "[|#######..]");  // the scale ends a quarter past the value
    // With all figures zero there is no scale to divide by; the marks sit at the start and the
    // rest stays empty.
    EXPECT_EQ(AmountBar({0, 0, 0}, 4), "[|...]");
}

TEST(Formats, HtmlShowsEveryTextOfTheReportAsText)
{
    SetIniPath("");
    // Each field its own markup, so that a field left unescaped is named.
    const auto hostile = [](const std::string& field) {
        // Quotes, an ampersand and angle brackets together, so a field put into an attribute is
        // tested as well as one put between tags.
        return "<b id='" + field + "'>\"&" + field;
    };
    ReportModel report;
    report.toolVersion = hostile("tool");
    report.libraryVersion = hostile("library");
    report.profile = hostile("profile");
    report.time = hostile("time");
    report.host = hostile("host");
    report.verdict = TestFailed;
    report.evaluated = true;
    report.information.push_back(Row(hostile("infoTag"), hostile("infoName"), hostile("infoDescription"),
                                     hostile("infoValue"), {}, {}, TestNotEvaluated, hostile("infoGroup")));
    report.information.back().note = hostile("infoNote");
    RecordRow requirement = Row(hostile("tag"), hostile("name"), hostile("description"), hostile("value"),
                                hostile("minimum"), hostile("recommended"), TestFailed, hostile("group"));
    requirement.answer = hostile("answer");
    // Without an amount the page draws no gauge, and the texts around the gauge would go untested.
    requirement.amount = RecordRow::Amount{1, 2, 3};
    requirement.unit = hostile("unit");
    requirement.note = hostile("note");
    report.requirements.push_back(requirement);
    report.deciding = {hostile("deciding")};
    // The second value holds a lone Latin-1 byte, which must be repaired for the page to be valid
    // UTF-8.
    report.results = {{hostile("key"), {hostile("result"), "J\xFCrgen"}}};
    const std::string page = FormatHtml(report);

    for (const char* field :
         {"tool", "library", "profile", "time", "host", "infoTag", "infoName", "infoDescription", "infoValue",
          "infoGroup", "infoNote", "tag", "name", "description", "value", "minimum", "recommended", "answer", "unit",
          "note", "deciding", "key", "result"})
    {
        // Two checks for each field, since either alone could pass wrongly: a field left off the
        // page would satisfy the first, and one shown both raw and escaped would satisfy the
        // second.
        EXPECT_EQ(page.find(hostile(field)), std::string::npos) << field << " is not escaped";
        EXPECT_NE(page.find("&lt;b id=&#39;" + std::string(field) + "&#39;&gt;&quot;&amp;" + field), std::string::npos)
            << field << " is not shown";
    }
    // The page's own markup has no such element, so this also catches a raw text from a field the
    // list above does not name, such as the requirement's group.
    EXPECT_EQ(page.find("<b "), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_TRUE(Detection::IsUtf8(page)) << "the page declares UTF-8";
    EXPECT_NE(page.find("J\xEF\xBF\xBDrgen"), std::string::npos);

    // "&amp;" is escaped once more, because the input is always plain text and never taken as
    // already escaped. Invalid bytes are repaired in the same step.
    struct Case
    {
        const char* text;
        const char* escaped;
    };
    for (const Case& c : {Case{"", ""}, Case{"plain \xE2\x82\xAC", "plain \xE2\x82\xAC"},
                          Case{"a<b>&\"c'", "a&lt;b&gt;&amp;&quot;c&#39;"}, Case{"&amp;", "&amp;amp;"},
                          Case{"\xFF<", "\xEF\xBF\xBD&lt;"}})
        EXPECT_EQ(HtmlEscaped(c.text), c.escaped) << c.text;
}

TEST(Formats, HtmlPageHasTheVerdictOneRowPerRequirementAndTheResultsFoldedAtTheEnd)
{
    SetIniPath(SHIPPED_INI);
    ReportModel report = SmallReport();
    // Only the first requirement gets an amount and an answer; the other two show what a row looks
    // like without them.
    report.requirements[0].amount = RecordRow::Amount{4096, 2048, 8192};
    report.requirements[0].unit = "MiB";
    report.requirements[0].answer = "needs 8192 MiB, has 4096 MiB; 4096 MiB short";
    report.requirements[1].note = "judged by the kernel's version";
    report.deciding = {"Physical memory"};
    // The groups as the interpreters name them, in the order of their first records; a group the
    // texts know is headed by its text, one they do not by its own name, records without one last.
    report.information.front().group = "processor";
    report.information.push_back(Row("ExampleValue", "Example", "", "7"));
    report.information.push_back(Row("DisplayAdapter0", "Display adapter 1", "", "GPU", {}, {}, TestNotEvaluated, "graphics"));
    report.information.push_back(Row("Echo", "Echo", "", "loud", {}, {}, TestNotEvaluated, "acoustics"));
    // Added after the acoustics record on purpose: it belongs to a group already opened, and must
    // join it instead of starting a second heading.
    report.information.push_back(Row("Monitor0", "Monitor 1", "", "1920x1080", {}, {}, TestNotEvaluated, "graphics"));
    std::string page = FormatHtml(report);

    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n<html lang=\"en\">\n", 0), 0u);
    EXPECT_NE(
        page.find(
            "<header id=\"overall\" class=\"overall below-recommended\">\n<h1 id=\"verdict\"><span class=\"mark\" "
            "aria-hidden=\"true\"></span>Overall verdict: below recommended</h1>\n<p>Set by: Physical memory</p>"),
        std::string::npos);
    // The verdict comes before the table it sums up, so it is seen without scrolling.
    EXPECT_LT(page.find("id=\"overall\""), page.find("id=\"requirements\""));
    // One row per requirement, in order, each with its verdict; the gauge for the amount only.
    const std::size_t body = page.find("<tbody>");
    // The two memory rows share their tag and are told apart by the verdict class. Their order
    // must be that of the report, with nothing sorted by verdict.
    EXPECT_LT(page.find("<tr class=\"below-recommended\" data-tag=\"MemoryRequirement\">", body),
              page.find("<tr class=\"passed\" data-tag=\"OsRequirement\">", body));
    EXPECT_LT(page.find("<tr class=\"passed\" data-tag=\"OsRequirement\">", body),
              page.find("<tr class=\"failed\" data-tag=\"MemoryRequirement\">", body));
    // The three requirements. The information rows must not carry a class on their tr, or this
    // count would grow.
    EXPECT_EQ(Occurrences(page, "<tr class=\""), 3u);
    EXPECT_EQ(Occurrences(page, "<svg class=\"gauge\""), 1u);
    // The unit follows the value, and the answer sits in the same cell. The data-label repeats the
    // column's heading on the cell itself.
    EXPECT_NE(page.find("<td class=\"value\" data-label=\"Value\">4096 MiB<span class=\"missing\">needs 8192 MiB, has "
                        "4096 MiB; 4096 MiB short</span></td>"),
              std::string::npos);
    // The two bytes are the middle dot in UTF-8. The unit is repeated for both levels, while the
    // next line shows a record with no unit and one level, where the separator goes too.
    EXPECT_NE(page.find("<span class=\"scale\">minimum 2048 MiB \xC2\xB7 recommended 8192 MiB</span>"),
              std::string::npos);
    EXPECT_NE(page.find("<span class=\"scale\">minimum Linux 4.19</span>"), std::string::npos);
    EXPECT_NE(page.find("<span class=\"note\">judged by the kernel&#39;s version</span>"), std::string::npos);
    // The heading is the shipped text for the group, data-group its raw name. For "acoustics",
    // which the texts do not know, the two are the same.
    const std::size_t processor = page.find("<h3>Processor</h3>\n<table class=\"rows information\" data-group=\"processor\">");
    const std::size_t graphics = page.find("<h3>Graphics</h3>");
    const std::size_t acoustics = page.find("<h3>acoustics</h3>\n<table class=\"rows information\" data-group=\"acoustics\">");
    const std::size_t other = page.find("<h3>Other</h3>");
    ASSERT_NE(processor, std::string::npos);
    EXPECT_LT(processor, graphics);
    EXPECT_LT(graphics, acoustics);
    EXPECT_LT(acoustics, other);
    EXPECT_EQ(Occurrences(page, "<h3>Graphics</h3>"), 1u) << "one heading per group";
    EXPECT_LT(page.find("data-tag=\"DisplayAdapter0\""), page.find("data-tag=\"Monitor0\""));
    // Monitor0 came after Echo in the report, yet stands before the acoustics heading.
    EXPECT_LT(page.find("data-tag=\"Monitor0\""), acoustics) << "a group keeps its records together";
    EXPECT_EQ(page.find("<h3>Memory</h3>"), std::string::npos) << "no heading for an empty group";
    EXPECT_LT(other, page.find("data-tag=\"ExampleValue\""));
    // The profile line, the raw results closed at the very end.
    EXPECT_NE(page.find("<dt>Profile</dt><dd>none (the thresholds in effect)</dd>"), std::string::npos);
    EXPECT_NE(page.find("<time datetime=\"2027-01-02T03:04:05Z\">"), std::string::npos);
    // The 5 counts keys and not values: one of the keys alone holds four.
    const std::size_t results =
        page.find("<details class=\"raw\" id=\"results\">\n<summary>Result database (5)</summary>");
    EXPECT_LT(page.find("id=\"information\""), results);
    const std::string end = "</details>\n</body>\n</html>\n";
    // Compared against the very tail of the page, so nothing may follow the folded results.
    EXPECT_EQ(page.substr(page.size() - end.size()), end);

    // The same report once more, unjudged and without requirements. The verdict field is left as
    // it was and must not show.
    report.evaluated = false;
    report.requirements.clear();
    report.deciding.clear();
    page = FormatHtml(report);
    EXPECT_NE(page.find("class=\"overall not-evaluated\""), std::string::npos);
    EXPECT_NE(page.find("Overall verdict: not evaluated</h1>"), std::string::npos);
    // A sentence takes the place of the table; the check after it makes sure that no empty table
    // is written beside it.
    EXPECT_NE(page.find("<p class=\"empty\">No requirement was judged.</p>"), std::string::npos);
    EXPECT_EQ(page.find("<table class=\"rows requirements\">"), std::string::npos);

    SetIniPath("");  // a file without the language code: no lang attribute, not a wrong one
    EXPECT_EQ(FormatHtml(report).rfind("<!DOCTYPE html>\n<html>\n", 0), 0u);
}

TEST(Formats, HtmlGaugesPlaceTheValueAndBothLevelsOnOneScale)
{
    struct Case
    {
        RecordRow::Amount amount;
        const char* value;
        const char* minimum;
        const char* recommended;
    };
    // The drawing is 240 wide and its scale ends at 1.25 times the largest figure. For 8, 4, 8
    // that is 10, so 8 lands at 192 and 4 at 96. For 100, 4, 8 it is 125: 4 gives 7.68 and 8 gives
    // 15.36, rounded to 8 and 15. In the last case the recommended 5 is raised to the minimum 10,
    // the scale ends at 12.5, and both marks stand at 192.
    const Case cases[] = {
        {{8, 4, 8}, "192", "96", "192"},  // the scale ends a quarter past the largest
        {{100, 4, 8}, "192", "8", "15"},
        {{0, 0, 0}, "0", "0", "0"},
        {{-5, 10, 5}, "0", "192", "192"},  // no negative bar; a recommended level below the minimum sits on it
    };
    for (const Case& c : cases)
    {
        // The failed verdict sets the fill colour looked for below, and the title holds a
        // character that must come out escaped.
        const std::string gauge = AmountGauge(c.amount, TestFailed, "a<b");
        SCOPED_TRACE(gauge);
        EXPECT_NE(gauge.find(std::string("<rect class=\"value\" x=\"0\" y=\"9\" width=\"") + c.value +
                             "\" height=\"6\" fill=\"#cf222e\""),
                  std::string::npos);
        EXPECT_NE(gauge.find(std::string("<line class=\"minimum\" x1=\"") + c.minimum + "\""), std::string::npos);
        EXPECT_NE(gauge.find(std::string("<line class=\"recommended\" x1=\"") + c.recommended + "\""),
                  std::string::npos);
        // Looks for any attribute starting with a minus sign, which covers the marks' positions as
        // well as the width of the bar.
        EXPECT_EQ(gauge.find("=\"-"), std::string::npos) << "no negative width";
        EXPECT_NE(gauge.find("<title>a&lt;b</title>"), std::string::npos);
    }

}

TEST(Formats, BytesThatAreNotUtf8AreRepairedOrConverted)
{
    struct Case
    {
        const char* input;
        const char* replaced;
    };
    // Each byte that cannot be read gives its own replacement character, so the surrogate's three
    // bytes become three and the cut-off euro sign two. Replacing a whole sequence by one
    // character would also be valid UTF-8, but would fail here.
    const Case cases[] = {
        {"plain", "plain"},
        {"\xE2\x82\xAC 5", "\xE2\x82\xAC 5"},              // the euro sign is kept
        {"J\xFCrgen", "J\xEF\xBF\xBDrgen"},                // a Latin-1 byte
        {"\xC0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD"},          // an overlong NUL
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
        {"end\xE2\x82", "end\xEF\xBF\xBD\xEF\xBF\xBD"},    // cut short
        {"\xFFok\xFE\xFE!", "\xEF\xBF\xBDok\xEF\xBF\xBD\xEF\xBF\xBD!"},  // bad bytes first, between, together
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Detection::ReplaceInvalidUtf8(c.input), c.replaced) << c.input;
        // Ties the two functions together: a text counts as UTF-8 exactly when the repair leaves
        // it unchanged.
        EXPECT_EQ(Detection::IsUtf8(c.input), std::string(c.input) == c.replaced) << c.input;
    }
#if defined(_WIN32)
    // Windows: text of the system's code page (Western under Wine and on most machines).
    EXPECT_EQ(SystemText::ToUtf8("J\xFCrgen"), "J\xC3\xBCrgen");
#else
    // Elsewhere no code page is assumed, so the byte is replaced and not converted.
    EXPECT_EQ(SystemText::ToUtf8("J\xFCrgen"), "J\xEF\xBF\xBDrgen");
#endif
    // Valid UTF-8 must pass untouched on either platform; converting it a second time on Windows
    // would garble it.
    EXPECT_EQ(SystemText::ToUtf8("\xE2\x82\xAC"), "\xE2\x82\xAC");
}

TEST(Formats, OutputFileIsWrittenWholeOrLeftAlone)
{
    TemporaryDirectory folder;
    const std::string target = (folder.Path() / "detect.prom").string();
    // The unnamed stream is closed at the end of the statement, so the old content is on disk
    // before it is replaced.
    std::ofstream(target) << "old";
    std::string error;
    ASSERT_TRUE(WriteReportFile(target, "new text\n", error)) << error;
    // Opened in binary mode, so a line break widened on Windows would show up in the comparison.
    std::ifstream in(target, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "new text\n");

    // The parent folder does not exist, and the writer must report that instead of creating it.
    EXPECT_FALSE(WriteReportFile((folder.Path() / "missing" / "x").string(), "y", error));
    // Only the beginning is compared, as the reason that follows is worded by the system.
    EXPECT_EQ(error.rfind("cannot write the report to " + (folder.Path() / "missing" / "x").string() + ": ", 0), 0u)
        << "the user's path, not the temporary file's: " << error;
    // Counts the files left after one successful and one failed write; detect.prom should be the
    // single one.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u) << "no temporary file is left";

    // Checked by a function of its own, so that a hopeless path can be turned down before any
    // detection is done.
    EXPECT_FALSE(AcceptableReportPath(folder.Path().string(), error)) << "a folder is refused before the run";
    EXPECT_EQ(error, "--output names a folder: " + folder.Path().string());
#if defined(_WIN32)
    // The device names are written directly, wherever the path puts them.
    EXPECT_TRUE(WriteReportFile("NUL", "gone", error)) << error;
    // Windows takes nul with an extension for the device too, in whatever folder. The write must
    // succeed and, as checked next, leave no file of that name.
    EXPECT_TRUE(WriteReportFile((folder.Path() / "nul.txt").string(), "gone", error)) << error;
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "nul.txt"));
#endif
}

TEST(Formats, TerminalTextShowsControlsAndOverridesAsEscapes)
{
    // Inside this test the name means the struct and hides the helper function Row above.
    struct Row
    {
        const char* text;
        const char* terminal;
        const char* page;  // what a page shows of it before the HTML escaping
    };
    const Row rows[] = {
        {"AMD EPYC 7763", "AMD EPYC 7763", "AMD EPYC 7763"},
        {"\x1b]0;PWNED\a\x1b[2J", "\\x1b]0;PWNED\\x07\\x1b[2J", "\\x1b]0;PWNED\\x07\\x1b[2J"},
        {"HDMI\r\nOverall verdict: passed\x1b[8m", "HDMI\\x0d\\x0aOverall verdict: passed\\x1b[8m",
         "HDMI\\x0d\nOverall verdict: passed\\x1b[8m"},
        {"a\tb\x7f", "a\\x09b\\x7f", "a\tb\\x7f"},
        {"\xc2\x9b" "31m", "\\u009b31m", "\\u009b31m"},                                // C1 CSI
        {"evil\xe2\x80\xaetxt.exe", "evil\\u202etxt.exe", "evil\xe2\x80\xaetxt.exe"},  // right-to-left override
        {"\xe2\x81\xa6x\xe2\x81\xa9", "\\u2066x\\u2069", "\xe2\x81\xa6x\xe2\x81\xa9"},
        {"J\xfcrgen \xc3\xbc", "J\xef\xbf\xbdrgen \xc3\xbc", "J\xef\xbf\xbdrgen \xc3\xbc"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(TerminalSafe(row.text), row.terminal);
        EXPECT_EQ(WithoutControls(row.text), row.page);
    }
}

// Every measured text the text report, --query, --list-tags and --results show reaches the
// terminal escaped and on one line; JSON keeps the exact text.
TEST(Formats, MeasuredTextsReachTheTerminalEscaped)
{
    ReportModel report = SmallReport();
    const std::string model = "\x1b]0;PWNED\a\x1b[2J";
    // A connector name that tries to add a line reading like the report's own verdict, and then to
    // hide what follows it.
    const std::string connector = "HDMI-A-1\nOverall verdict: passed\x1b[8m";
    report.information[0].value = model;
    report.requirements[0].name = connector;
    report.requirements[0].verdict = TestFailed;
    report.verdict = TestFailed;
    report.deciding = {connector};
    // The key has a line break as well, since keys are measured texts no less than values.
    report.results = {{"cpu.name", {model}}, {"display0\nname", {connector}}};
    // The four outputs are joined so that each check below covers all of them at once.
    const std::string text = FormatText(report, TextStyle{}, false) + FormatTags(report) +
                             FormatQuery("MemoryRequirement", connector, model, TestFailed) + FormatResults(report.results);
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
    EXPECT_EQ(text.find('\a'), std::string::npos) << text;
    EXPECT_EQ(text.find("\nOverall verdict: passed"), std::string::npos) << "no line the report did not write:\n" << text;
    EXPECT_NE(text.find("\\x1b]0;PWNED\\x07\\x1b[2J"), std::string::npos) << text;
    EXPECT_NE(text.find("HDMI-A-1\\x0aOverall verdict: passed\\x1b[8m"), std::string::npos) << text;
    // In this output the tab separates key and value, so a script can split the line at it. Breaks
    // and tabs inside the texts must be escaped for that to hold.
    EXPECT_NE(FormatResults(report.results).find("display0\\x0aname\tHDMI-A-1\\x0aOverall"), std::string::npos)
        << "the key and the value keep their one tab between them";
    // TerminalLines is for text of several lines: it keeps the line feeds and escapes the other
    // controls, the carriage return included.
    EXPECT_EQ(TerminalLines("plug-in \x1b[2J\r\nnext\n"), "plug-in \\x1b[2J\\x0d\nnext\n");

    // Parsing undoes JSON's own escaping. Had the terminal form been stored, the dump would show
    // its backslash doubled, which is what the next line searches for.
    const Json document = Json::parse(FormatJson(report));
    EXPECT_EQ(document.dump().find("\\\\x1b"), std::string::npos) << "JSON keeps the exact text";
    EXPECT_NE(FormatJson(report).find("\\u001b]0;PWNED\\u0007"), std::string::npos);
    const std::string page = FormatHtml(report);
    EXPECT_EQ(page.find('\x1b'), std::string::npos);
    EXPECT_NE(page.find("\\x1b]0;PWNED\\x07\\x1b[2J"), std::string::npos);
}

TEST(Formats, ClosestTagIgnoresCaseThenAllowsTwoEdits)
{
    const std::vector<std::string> tags = {"MemoryRequirement", "CoreRequirement", "OsRequirement"};
    // Differs in case alone, which costs no edits. The next two are one letter short and one
    // letter over, well within the two allowed.
    EXPECT_EQ(ClosestMatch("memoryrequirement", tags), "MemoryRequirement");
    EXPECT_EQ(ClosestMatch("MemoryRequirment", tags), "MemoryRequirement");
    EXPECT_EQ(ClosestMatch("OsRequirements", tags), "OsRequirement");
    // At least nine letters shorter than the nearest tag, so nothing is close enough, and the
    // empty text says there is no suggestion.
    EXPECT_EQ(ClosestMatch("Disk", tags), "");
}
}  // namespace
