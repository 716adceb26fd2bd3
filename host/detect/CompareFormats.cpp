/*
 * Writes one Comparison as text, HTML, JSON or CSV. The four formatters walk the same grid,
 * requirements as rows and reports as columns, and fetch each cell by tag through CellOf, where
 * null means that the report lacks the requirement. Each must still write a placeholder for such a
 * cell, or the later columns would shift. Text and HTML use localized labels and verdicts, while
 * JSON and CSV use fixed labels and verdict keywords. Each format guards the report texts in its
 * own way: control characters shown, HTML escaped, or left to the JSON and CSV writers.
 */
#include "Compare.h"

#include "HtmlFormat.h"
#include "Localized.h"
#include "MachineFormats.h"
#include "ReportModel.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

namespace DetectHost
{
namespace
{
// A report is a file from elsewhere: its texts reach the terminal without a control character
// (C0, DEL, C1), each shown as \xNN instead.
std::string TerminalSafe(const std::string& text)
{
    std::string safe;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool c1 = byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (byte < 0x20 || byte == 0x7F || c1)
        {
            char shown[8];
            // The ++i runs only for a C1 pair and steps over its second byte, which would
            // otherwise be copied raw on the next round.
            std::snprintf(shown, sizeof shown, "\\x%02X", c1 ? static_cast<unsigned char>(text[++i]) : byte);
            safe += shown;
        }
        else
            safe += text[i];
    }
    return safe;
}

std::string ProfileText(const ComparedReport& report)
{
    return report.profile ? Localized("ProfileLabel") + ": " + *report.profile : Localized("CompareNoProfile");
}

// The pointer leads into the report's own map, so it holds only while the comparison is alive and
// unchanged.
const ComparedCell* CellOf(const ComparedReport& report, const std::string& tag)
{
    const auto found = report.cells.find(tag);
    return found == report.cells.end() ? nullptr : &found->second;
}

// These are the same keywords that VerdictOf matches when a report is read.
std::string Keyword(ETestResult verdict)
{
    return VerdictKeyword(RowVerdict(verdict));
}

// A report's column header as one line of CSV: "<host> <time> <profile or 'no profile'>".
std::string ColumnLabel(const ComparedReport& report)
{
    // "no profile" is fixed English here, unlike in ProfileText, so the CSV header does not change
    // with the language.
    return report.host + " " + report.time + " " + (report.profile ? *report.profile : "no profile");
}
}  // namespace

std::string FormatCompareText(const Comparison& comparison, const TextStyle& style)
{
    // Widths are measured after TerminalSafe, because escaping lengthens a text: one ESC byte
    // becomes the four characters \x1B.
    std::size_t nameWidth = Width(Localized("OverallVerdict"));
    for (const ComparedRequirement& row : comparison.requirements)
        nameWidth = std::max(nameWidth, Width(TerminalSafe(row.name)));

    // Per column: the widest value and verdict word, and the width of the whole column.
    struct Column
    {
        std::size_t value = 0;
        std::size_t verdict = 0;
        std::size_t width = 0;
    };
    std::vector<Column> columns(comparison.reports.size());
    for (std::size_t c = 0; c < comparison.reports.size(); ++c)
    {
        const ComparedReport& report = comparison.reports[c];
        Column& column = columns[c];
        // The overall verdict stands in this column as well, so its word takes part in the width
        // even when the report has no cells.
        column.verdict = Width(VerdictWord(report.verdict));
        for (const auto& [tag, cell] : report.cells)
        {
            column.value = std::max(column.value, Width(TerminalSafe(cell.value)));
            column.verdict = std::max(column.verdict, Width(VerdictWord(cell.verdict)));
        }
        // With a widest value of 6 and a widest verdict word of 6, the cells need 6 + 2 + 6 = 14,
        // but a host name of 17 makes the column 17. As the width is never below value + 2 +
        // verdict, the unsigned subtractions that compute the padding below cannot wrap.
        column.width = std::max({column.value + 2 + column.verdict, Width(TerminalSafe(report.host)),
                                 Width(TerminalSafe(report.time)), Width(TerminalSafe(ProfileText(report)))});
    }

    // Builds one row: the padded label, then what cellOf returns for each column after a gap of
    // two blanks. cellOf has to fill the column's whole width to keep the next one in place.
    auto line = [&](const std::string& label, const auto& cellOf) {
        std::string text = Padded(label, nameWidth);
        for (std::size_t c = 0; c < columns.size(); ++c)
            text += "  " + cellOf(c, columns[c]);
        // No blanks at the line's end.
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        return text + "\n";
    };
    auto header = [&](std::string (*field)(const ComparedReport&)) {
        return line("", [&](std::size_t c, const Column& column) {
            return Padded(TerminalSafe(field(comparison.reports[c])), column.width);
        });
    };
    std::string text = Localized("CompareTitle") + "\n\n";
    text += header([](const ComparedReport& report) { return report.host; });
    text += header([](const ComparedReport& report) { return report.time; });
    text += header(ProfileText);
    for (const ComparedRequirement& row : comparison.requirements)
    {
        text += line(TerminalSafe(row.name), [&](std::size_t c, const Column& column) {
            const ComparedCell* cell = CellOf(comparison.reports[c], row.tag);
            if (cell == nullptr)
                return std::string(column.width, ' ');
            // The verdict coloured, the padding after it not, so the columns stay aligned.
            const std::string word = VerdictWord(cell->verdict);
            // The padding is counted from the plain word, since colour sequences take up
            // characters but no room on the screen. In a column of 17 with a value width of 6, a
            // word of 6 is followed by 17 - 6 - 2 - 6 = 3 blanks.
            return Padded(TerminalSafe(cell->value), column.value) + "  " + Colored(word, cell->verdict, style) +
                   std::string(column.width - column.value - 2 - Width(word), ' ');
        });
    }
    text += line(Localized("OverallVerdict"), [&](std::size_t c, const Column& column) {
        const ETestResult verdict = comparison.reports[c].verdict;
        const std::string word = VerdictWord(verdict);
        return Colored(word, verdict, style) + std::string(column.width - Width(word), ' ');
    });
    return text;
}

std::string FormatCompareHtml(const Comparison& comparison)
{
    std::string html = HtmlPageStart(Localized("CompareTitle")) + "<h1 id=\"compare\">" +
                       HtmlEscaped(Localized("CompareTitle")) + "</h1>\n<table class=\"compare\">\n<thead><tr><th>" +
                       HtmlEscaped(Localized("ColumnRequirement")) + "</th>";
    for (const ComparedReport& report : comparison.reports)
        html += "<th class=\"machine\">" + HtmlEscaped(report.host) + "<span class=\"desc\">" + HtmlEscaped(report.time) +
                "</span><span class=\"desc\">" + HtmlEscaped(ProfileText(report)) + "</span></th>";
    html += "</tr></thead>\n<tbody>\n";
    for (const ComparedRequirement& row : comparison.requirements)
    {
        html += "<tr><td class=\"name\">" + HtmlEscaped(row.name) + "<span class=\"desc\">" + HtmlEscaped(row.tag) +
                "</span></td>";
        for (const ComparedReport& report : comparison.reports)
        {
            const ComparedCell* cell = CellOf(report, row.tag);
            // Badge and VerdictClass go into the page as they are, so they have to return finished
            // markup; the value comes from a report and is escaped.
            html += cell == nullptr ? "<td class=\"missing-cell\"></td>"
                                    : "<td class=\"" + VerdictClass(cell->verdict) + "\">" + HtmlEscaped(cell->value) +
                                          " " + Badge(cell->verdict) + "</td>";
        }
        html += "</tr>\n";
    }
    html += "<tr class=\"overall-row\"><td class=\"name\">" + HtmlEscaped(Localized("OverallVerdict")) + "</td>";
    for (const ComparedReport& report : comparison.reports)
        html += "<td class=\"" + VerdictClass(report.verdict) + "\">" + Badge(report.verdict) + "</td>";
    return html + "</tr>\n</tbody>\n</table>\n</body>\n</html>\n";
}

std::string FormatCompareJson(const Comparison& comparison)
{
    using Json = nlohmann::ordered_json;
    // ordered_json keeps the keys in the order written here, where the plain json type would sort
    // them.
    Json reports = Json::array();
    for (const ComparedReport& report : comparison.reports)
        reports.push_back({{"file", report.file},
                           {"host", report.host},
                           {"time", report.time},
                           {"profile", report.profile ? Json(*report.profile) : Json(nullptr)},
                           {"verdict", Keyword(report.verdict)}});
    Json requirements = Json::array();
    for (const ComparedRequirement& row : comparison.requirements)
    {
        Json cells = Json::array();
        for (const ComparedReport& report : comparison.reports)
        {
            const ComparedCell* cell = CellOf(report, row.tag);
            // There is one entry per report, null included, so a cell's position matches its
            // report's position in "reports".
            cells.push_back(cell == nullptr ? Json(nullptr)
                                            : Json({{"value", cell->value}, {"verdict", Keyword(cell->verdict)}}));
        }
        requirements.push_back({{"tag", row.tag}, {"name", row.name}, {"cells", cells}});
    }
    // This schema number belongs to the comparison and is separate from ReportSchema. The document
    // has no "tool", so ReadReport would refuse it as input.
    const Json document = {{"schema", 1}, {"reports", reports}, {"requirements", requirements}};
    // The replace handler matters for "file", which is the name as the user gave it: with the
    // default handler, dump throws on invalid UTF-8.
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string FormatCompareCsv(const Comparison& comparison)
{
    std::vector<std::string> header = {"tag", "name"};
    for (const ComparedReport& report : comparison.reports)
    {
        header.push_back(ColumnLabel(report) + " value");
        header.push_back(ColumnLabel(report) + " verdict");
    }
    std::string text = CsvLine(header);
    for (const ComparedRequirement& row : comparison.requirements)
    {
        std::vector<std::string> fields = {row.tag, row.name};
        for (const ComparedReport& report : comparison.reports)
        {
            const ComparedCell* cell = CellOf(report, row.tag);
            fields.push_back(cell == nullptr ? "" : cell->value);
            fields.push_back(cell == nullptr ? "" : Keyword(cell->verdict));
        }
        text += CsvLine(fields);
    }
    // The empty field before each verdict fills the value column, so every line has 2 + 2 fields
    // per report: 6 for two reports.
    std::vector<std::string> overall = {"", "overall verdict"};
    for (const ComparedReport& report : comparison.reports)
    {
        overall.push_back("");
        overall.push_back(Keyword(report.verdict));
    }
    return text + CsvLine(overall);
}
}  // namespace DetectHost
