// Reports side by side and the CSV export, on documents made by hand: what --compare accepts and
// refuses, how rows and columns line up, and what each format writes for missing cells, hostile
// texts and spreadsheet formulas.
#include "Compare.h"
#include "MachineFormats.h"

#include "detectionapi/frontend/LocalizedString.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace
{
using namespace DetectHost;
using Json = nlohmann::json;

// A report as detect --json writes it, with the requirements given as {tag, name, value, verdict}.
std::string ReportText(const std::string& host, const Json& profile, const std::string& verdict,
                       const std::vector<std::vector<std::string>>& requirements)
{
    // Each inner vector must hold four texts, since row[0] to row[3] are read unchecked. The two
    // levels stay null, as for a requirement that names none.
    Json rows = Json::array();
    for (const auto& row : requirements)
        rows.push_back({{"tag", row[0]}, {"name", row[1]}, {"description", ""}, {"value", row[2]},
                        {"minimum", nullptr}, {"recommended", nullptr}, {"verdict", row[3]}});
    // The schema number comes from the host's own constant, while the refusal cases below spell
    // out 2, so raising ReportSchema makes those messages fail until they are brought along. A
    // nullptr profile becomes a JSON null.
    return Json({{"schema", ReportSchema},
                 {"tool", {{"name", "detect"}, {"version", "1.5.0"}}},
                 {"profile", profile},
                 {"time", "2027-01-02T03:04:05Z"},
                 {"host", host},
                 {"verdict", verdict},
                 {"results", Json::object()},
                 {"information", Json::array()},
                 {"requirements", rows}})
        .dump();
}

ComparedReport Parsed(const std::string& file, const std::string& text)
{
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void.
    // After a failure the caller still gets the report, in whatever state the parser left it.
    ComparedReport report;
    std::string error;
    EXPECT_TRUE(ParseComparedReport(file, text, report, error)) << error;
    return report;
}

// Two machines, one of them twice: the laptop lacks the disk requirement and adds its own.
Comparison ThreeReports()
{
    Comparison comparison;
    // A null profile, and a memory row named "Physical memory" where the desk says "Memory". The
    // table must take this first name for the tag.
    comparison.reports.push_back(Parsed("laptop.json", ReportText("laptop", nullptr, "failed",
                                                                 {{"MemoryRequirement", "Physical memory", "4096", "failed"},
                                                                  {"OwnRequirement", "Own", "x", "passed"}})));
    comparison.reports.push_back(Parsed("desk.json", ReportText("desk", "CI runner", "passed",
                                                               {{"MemoryRequirement", "Memory", "8192", "passed"},
                                                                {"DiskSpaceRequirement", "Free disk space", "900", "passed"}})));
    // The same machine again with its two rows the other way round. Cells paired by position
    // instead of by tag would put 90 under memory.
    comparison.reports.push_back(Parsed("desk-later.json",
                                        ReportText("desk", "CI runner", "below recommended",
                                                   {{"DiskSpaceRequirement", "Free disk space", "90", "below recommended"},
                                                    {"MemoryRequirement", "Memory", "8192", "passed"}})));
    // Builds the list of table rows: reports in order, then their rows in order, each tag added
    // the first time it is met. The laptop gives MemoryRequirement and OwnRequirement, the desk
    // adds DiskSpaceRequirement, the third report adds nothing, so the order is memory, own, disk.
    for (const ComparedReport& report : comparison.reports)
        for (const ComparedRequirement& row : report.rows)
        {
            bool known = false;
            // Compared by tag alone, as the same requirement carries different names in the
            // laptop's and the desk's reports.
            for (const ComparedRequirement& have : comparison.requirements)
                known = known || have.tag == row.tag;
            if (!known)
                comparison.requirements.push_back(row);
        }
    return comparison;
}

TEST(Compare, RefusesWhatIsNotAReportOfThisSchemaNamingTheFile)
{
    const std::string good = ReportText("box", nullptr, "passed", {{"A", "a", "1", "passed"}});
    // The good report as a tree. The two helpers below edit a copy of it, so a case differs from
    // an accepted report in one key and a refusal can be laid to that key.
    Json document = Json::parse(good);
    auto with = [&](const char* key, const Json& value) {
        Json changed = document;
        changed[key] = value;
        return changed.dump();
    };
    auto without = [&](const char* key) {
        Json changed = document;
        changed.erase(key);
        return changed.dump();
    };
    // The error is compared whole, so the file name in front and the reason behind it are both
    // part of the contract.
    struct Case
    {
        std::string text;
        const char* error;
    };
    // A lower and a higher schema are both refused, and the text "2" does not pass for the number
    // 2: the message shows it in quotes. In the last two cases the single requirement has a number
    // for its value or no verdict, and that one bad row refuses the whole report.
    const Case cases[] = {
        {"not json at all", "r.json: not JSON"},
        {"[1, 2]", "r.json: not a detect report (no \"schema\")"},
        {with("schema", 1), "r.json: a report of schema 1; this detect reads schema 2"},
        {with("schema", 3), "r.json: a report of schema 3; this detect reads schema 2"},
        {with("schema", "2"), "r.json: a report of schema \"2\"; this detect reads schema 2"},
        {with("tool", {{"name", "other"}}), "r.json: not a detect report (no \"tool\" named detect)"},
        {without("host"), "r.json: not a detect report (no text \"host\")"},
        {with("time", 5), "r.json: not a detect report (no text \"time\")"},
        {with("profile", 3), "r.json: not a detect report (\"profile\" is neither a text nor null)"},
        {with("verdict", "fine"), "r.json: not a detect report (no verdict)"},
        {without("requirements"), "r.json: not a detect report (no list \"requirements\")"},
        {with("requirements", Json::array({{{"tag", "A"}, {"name", "a"}, {"value", 1}, {"verdict", "passed"}}})),
         "r.json: not a detect report (a requirement without tag, name, value or verdict)"},
        {with("requirements", Json::array({{{"tag", "A"}, {"name", "a"}, {"value", "1"}}})),
         "r.json: not a detect report (a requirement without tag, name, value or verdict)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Fresh for each case, so an error text left by the case before cannot satisfy the
        // comparison.
        ComparedReport report;
        std::string error;
        EXPECT_FALSE(ParseComparedReport("r.json", c.text, report, error));
        EXPECT_EQ(error, c.error);
    }
    // The unedited report is accepted, which shows that the refusals above come from the edits and
    // not from the base document.
    const ComparedReport read = Parsed("r.json", good);
    EXPECT_EQ(read.host, "box");
    // The unit a record gives follows its value, as the report shows it.
    document["requirements"][0]["unit"] = "MiB";
    // The document is edited in place here, after the last case was built from it. The report in
    // read was parsed earlier, so its cell still says "1" without a unit below.
    EXPECT_EQ(Parsed("r.json", document.dump()).cells.at("A").value, "1 MiB");
    EXPECT_FALSE(read.profile.has_value());
    EXPECT_EQ(read.verdict, TestPassed);
    EXPECT_EQ(read.cells.at("A").value, "1");
}

TEST(Compare, TextHasAColumnPerReportAnEmptyCellForWhatOneLacksAndTheVerdictsLast)
{
    SetIniPath("");  // no file: every text is its key
    // Column widths follow the widest text plus two blanks: the first report's column is 20 for
    // the time plus 2, the second's 23 for "ProfileLabel: CI runner" plus 2. Inside a column the
    // values are padded to the widest one, so "x" gets five blanks to put its verdict under that
    // of "4096". A row ends after its last filled cell, without trailing blanks.
    const std::string text = FormatCompareText(ThreeReports(), TextStyle());
    // Rows by tag in the order the reports give them, named by the first report that has them.
    const std::string expected =
        "CompareTitle\n"
        "\n"
        "                 laptop                desk                     desk\n"
        "                 2027-01-02T03:04:05Z  2027-01-02T03:04:05Z     2027-01-02T03:04:05Z\n"
        "                 CompareNoProfile      ProfileLabel: CI runner  ProfileLabel: CI runner\n"
        "Physical memory  4096  TestFailed      8192  TestPassed         8192  TestPassed\n"
        "Own              x     TestPassed\n"
        "Free disk space                        900   TestPassed         90    TestBelowRecommended\n"
        "OverallVerdict   TestFailed            TestPassed               TestBelowRecommended\n";
    EXPECT_EQ(text, expected);

    // Coloured as the report is: the verdict words only, the columns as wide as without colour.
    TextStyle colour;
    // The six blanks after the reset code are the same six as in the plain table. If the bytes of
    // the colour codes counted towards the width, the next column would move left.
    colour.color = true;
    const std::string coloured = FormatCompareText(ThreeReports(), colour);
    EXPECT_NE(coloured.find("4096  \x1b[31mTestFailed\x1b[0m      8192  \x1b[32mTestPassed\x1b[0m"), std::string::npos)
        << coloured;
}

TEST(Compare, TextsFromAReportReachTheTerminalWithoutControlCharacters)
{
    SetIniPath("");
    Comparison comparison;
    // The host holds a terminal sequence that sets a window title, the name a line break, and the
    // value U+009B, the one-character form of ESC [. The value's literal is split because a hex
    // escape would otherwise swallow the 2 that follows.
    comparison.reports.push_back(Parsed("r.json", ReportText("evil\x1b]0;owned\x07", nullptr, "passed",
                                                            {{"A", "name\r\n", "v\xC2\x9B" "2J", "passed"}})));
    comparison.requirements = comparison.reports[0].rows;
    const std::string text = FormatCompareText(comparison, TextStyle());
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
    EXPECT_EQ(text.find('\r'), std::string::npos) << text;
    EXPECT_EQ(text.find("\xC2\x9B"), std::string::npos) << text;
    EXPECT_NE(text.find("evil\\x1B]0;owned\\x07"), std::string::npos) << text;
    EXPECT_NE(text.find("name\\x0D\\x0A"), std::string::npos) << text;
    EXPECT_NE(text.find("v\\x9B2J"), std::string::npos) << text;
}

TEST(Compare, HtmlJsonAndCsvCarryTheSameTable)
{
    SetIniPath("");
    Comparison comparison = ThreeReports();
    // Changed after the rows were merged. That is harmless to the table, as the rows are matched
    // by tag and the host is used for headings.
    comparison.reports[0].host = "<b>laptop</b>";

    const std::string html = FormatCompareHtml(comparison);
    // rfind with position 0 looks at the start only, so this asks whether the page begins with the
    // doctype.
    EXPECT_EQ(html.rfind("<!DOCTYPE html>\n", 0), 0u);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("<b>"), std::string::npos) << "escaped";
    EXPECT_NE(html.find("<th class=\"machine\">&lt;b&gt;laptop&lt;/b&gt;<span class=\"desc\">"), std::string::npos);
    EXPECT_NE(html.find("<td class=\"missing-cell\"></td>"), std::string::npos);
    EXPECT_LT(html.find("Free disk space"), html.find("<tr class=\"overall-row\">"));

    // The comparison document counts its own schema, 1, apart from the schema 2 of the reports it
    // is made from.
    const Json json = Json::parse(FormatCompareJson(comparison));
    EXPECT_EQ(json.at("schema"), 1);
    EXPECT_EQ(json.at("reports").at(1),
              Json({{"file", "desk.json"}, {"host", "desk"}, {"time", "2027-01-02T03:04:05Z"}, {"profile", "CI runner"},
                    {"verdict", "passed"}}));
    EXPECT_TRUE(json.at("reports").at(0).at("profile").is_null());
    // Index 2 is the third tag in merged order. The cells stand in the order of the reports: cell
    // 0 is the laptop, which lacks the disk requirement, and cell 2 the desk's later run.
    const Json& disk = json.at("requirements").at(2);
    EXPECT_EQ(disk.at("tag"), "DiskSpaceRequirement");
    EXPECT_TRUE(disk.at("cells").at(0).is_null());
    EXPECT_EQ(disk.at("cells").at(2), Json({{"value", "90"}, {"verdict", "below recommended"}}));

    // Two columns per report, value and verdict. The two desk reports share host, time and
    // profile, so their headings are equal and position alone tells them apart. The laptop's own
    // requirement ends in four empty fields, two for each report without it. The markup in the
    // host stays as it is, for CSV gives it no meaning.
    EXPECT_EQ(FormatCompareCsv(comparison),
              "tag,name,<b>laptop</b> 2027-01-02T03:04:05Z no profile value,"
              "<b>laptop</b> 2027-01-02T03:04:05Z no profile verdict,"
              "desk 2027-01-02T03:04:05Z CI runner value,desk 2027-01-02T03:04:05Z CI runner verdict,"
              "desk 2027-01-02T03:04:05Z CI runner value,desk 2027-01-02T03:04:05Z CI runner verdict\r\n"
              "MemoryRequirement,Physical memory,4096,failed,8192,passed,8192,passed\r\n"
              "OwnRequirement,Own,x,passed,,,,\r\n"
              "DiskSpaceRequirement,Free disk space,,,900,passed,90,below recommended\r\n"
              ",overall verdict,,failed,,passed,,below recommended\r\n");
}

TEST(Csv, FieldsAreQuotedAsRfc4180AndNeverRunAsFormulas)
{
    struct Case
    {
        std::string text;
        std::string field;
    };
    // Two separate steps show here. A first character of =, +, -, @, tab or carriage return gets
    // an apostrophe before it, so a spreadsheet takes the cell as text; then a field with a comma,
    // quote or line break is quoted and its quotes doubled. "\r=1" needs both, and the apostrophe
    // lands inside the quotes. "a=b" stays, since the sign is not first. Even -5 is marked, and so
    // reaches the spreadsheet as text.
    const Case cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"=1+2", "'=1+2"},
        {"+1", "'+1"},
        {"-5", "'-5"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\t=1", "'\t=1"},
        {"\r=1", "\"'\r=1\""},
        {"=HYPERLINK(\"x\",\"y\")", "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\""},
        {"a=b", "a=b"},
        {"J\xFCrgen", "J\xEF\xBF\xBDrgen"},  // not UTF-8: repaired
        {"Gr\xC3\xBC\xC3\x9F" "e", "Gr\xC3\xBC\xC3\x9F" "e"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CsvField(c.text), c.field);
    }
}

TEST(Csv, TheReportIsOneRowPerRecordUnderItsHeader)
{
    auto row = [](const char* tag, const char* name, const char* description, const char* value,
                  std::optional<std::string> minimum, std::optional<std::string> recommended, ETestResult verdict) {
        RecordRow made;
        made.tag = tag;
        made.name = name;
        made.description = description;
        made.value = value;
        made.minimum = std::move(minimum);
        made.recommended = std::move(recommended);
        made.verdict = verdict;
        return made;
    };
    ReportModel report;
    report.information.push_back(
        row("Processor", "Processor", "AuthenticAMD, x86", "AMD EPYC", std::nullopt, std::nullopt, TestNotEvaluated));
    report.requirements.push_back(
        row("MemoryRequirement", "Physical memory", "", "4096", "2048", "8192", TestBelowRecommended));
    report.requirements.push_back(
        row("OsRequirement", "Operating system", "", "-", "Linux 4.19", std::nullopt, TestNotEvaluated));
    // Both the processor and the operating system row carry TestNotEvaluated, yet the information
    // row leaves its verdict empty and the requirement writes "not evaluated". The lone "-"
    // standing for a value is marked like any field starting with that sign.
    EXPECT_EQ(FormatCsv(report),
              "section,tag,name,value,minimum,recommended,verdict,description\r\n"
              "information,Processor,Processor,AMD EPYC,,,,\"AuthenticAMD, x86\"\r\n"
              "requirement,MemoryRequirement,Physical memory,4096,2048,8192,below recommended,\r\n"
              "requirement,OsRequirement,Operating system,'-,Linux 4.19,,not evaluated,\r\n");
}
}  // namespace
