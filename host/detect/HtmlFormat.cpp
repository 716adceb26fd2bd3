/*
 * Turns a ReportModel into one self-contained HTML page by joining strings: FormatHtml opens the
 * page with HtmlPageStart, appends the verdict header, the facts, the requirements, the
 * information and the raw results in that order, and closes it. Helpers return either plain text
 * (LevelsText, GroupHeading) or finished markup (the others that build parts of the page), and
 * plain text goes through HtmlEscaped exactly once, at the point where it enters markup. The
 * verdict's class name ties the markup to the style sheet: VerdictClass yields it, and the
 * selectors in Style pick colours and marks by it. Nothing here keeps state between calls.
 */
#include "HtmlFormat.h"

#include "Localized.h"
#include "TerminalText.h"
#include "TextFormat.h"

#include "detectionapi/core/Utf8.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace DetectHost
{
namespace
{
// No script, nothing fetched: the policy holds the page to that even if a text ever slipped
// through unescaped. Styles are the page's own.
const char* const Head =
    "<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n";

// The marks beside the verdict words come from the style sheet, so the words read the same in
// the page's text and still differ without colour (printed in black and white).
const char* const Style = R"(<style>
:root { color-scheme: light; --passed: #1a7f37; --failed: #cf222e; --below: #9a6700; --none: #6e7781;
  --line: #d0d7de; --muted: #57606a; }
* { box-sizing: border-box; }
body { margin: 0 auto; max-width: 66rem; padding: 1.5rem; color: #1f2328; background: #fff;
  font: 15px/1.45 system-ui, -apple-system, "Segoe UI", Roboto, "Noto Sans", "DejaVu Sans", sans-serif; }
.overall { margin: 0 0 1rem; padding: 1rem 1.25rem; border-radius: .5rem; border: 2px solid; color: #fff; }
.overall h1 { margin: 0; font-size: 1.6rem; line-height: 1.2; }
.overall p { margin: .35rem 0 0; }
.passed.overall, .badge.passed { background: var(--passed); border-color: var(--passed); }
.failed.overall, .badge.failed { background: var(--failed); border-color: var(--failed); }
.below-recommended.overall, .badge.below-recommended { background: var(--below); border-color: var(--below); }
.not-evaluated.overall, .badge.not-evaluated { background: var(--none); border-color: var(--none); }
.passed .mark::before { content: "\2713"; }
.failed .mark::before { content: "\2717"; }
.below-recommended .mark::before { content: "!"; }
.not-evaluated .mark::before { content: "\2013"; }
.mark { display: inline-block; min-width: 1em; margin-right: .3em; text-align: center; }
dl.facts { display: grid; grid-template-columns: max-content 1fr; gap: .1rem 1rem; margin: 0 0 1rem; }
dl.facts dt { color: var(--muted); }
dl.facts dd { margin: 0; overflow-wrap: anywhere; }
h2 { font-size: 1.2rem; margin: 1.75rem 0 .5rem; padding-bottom: .25rem; border-bottom: 1px solid var(--line); }
h3 { font-size: 1rem; margin: 1.1rem 0 .25rem; color: var(--muted); }
table { width: 100%; border-collapse: collapse; }
th, td { padding: .45rem .5rem; text-align: left; vertical-align: top; border-bottom: 1px solid var(--line);
  overflow-wrap: anywhere; }
thead th { font-size: .8rem; color: var(--muted); font-weight: 600; }
table.information th { width: 16rem; font-weight: 600; }
.badge { display: inline-block; padding: .05rem .55rem; border-radius: 1rem; border: 1px solid; color: #fff;
  font-size: .85rem; font-weight: 600; white-space: nowrap; }
.badge .mark { min-width: 0; margin-right: .25em; }
td.name { font-weight: 600; }
.desc { display: block; color: var(--muted); font-size: .85rem; font-weight: normal; }
.inline { display: inline; }
.missing { display: block; margin-top: .15rem; font-weight: 600; }
.note { display: block; margin-top: .15rem; color: var(--muted); font-size: .85rem; font-style: italic; }
tr.failed .missing { color: var(--failed); }
tr.below-recommended .missing { color: var(--below); }
td.levels { width: 15rem; }
svg.gauge { display: block; width: 100%; max-width: 14rem; height: auto; }
.scale { display: block; color: var(--muted); font-size: .8rem; }
p.empty { color: var(--muted); }
table.compare td.name, table.compare thead th:first-child { width: 13rem; overflow-wrap: normal; }
table.compare th.machine { color: inherit; font-size: .95rem; }
details.raw { margin-top: 2rem; }
details.raw summary { cursor: pointer; font-weight: 600; }
table.results td { font: .82rem/1.35 ui-monospace, "DejaVu Sans Mono", monospace; white-space: pre-wrap; }
table.results td.key { width: 40%; }
table.results span { display: block; min-height: 1.1em; }
@media (max-width: 40rem) {
  body { padding: .75rem; font-size: 14px; }
  .overall h1 { font-size: 1.3rem; }
  table.rows thead { display: none; }
  table.rows, table.rows tbody, table.rows tr, table.rows th, table.rows td { display: block; width: auto; }
  table.rows tr { padding: .4rem 0; border-bottom: 1px solid var(--line); }
  table.rows th, table.rows td { padding: .1rem 0; border: 0; }
  table.requirements td[data-label]::before { content: attr(data-label); display: block; color: var(--muted);
    font-size: .75rem; }
  table.results td.key { width: auto; font-weight: 600; }
}
@media print {
  @page { margin: 14mm; }
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  body { max-width: none; padding: 0; font-size: 10pt; }
  td.levels { width: 11rem; }
  tr, .overall { break-inside: avoid; }
  h2, h3 { break-after: avoid; }
}
</style>
)";

// The fill of a gauge's value bar, written into the SVG as an attribute and therefore independent
// of the style sheet's variables. Passed, failed and not evaluated repeat the values of --passed,
// --failed and --none, so change them together; below recommended is a lighter shade than --below.
const char* Colour(ETestResult verdict)
{
    switch (verdict)
    {
    case TestPassed:
        return "#1a7f37";
    case TestFailed:
        return "#cf222e";
    case TestBelowRecommended:
        return "#bf8700";
    case TestNotEvaluated:
        break;
    }
    // Reached for TestNotEvaluated and for a value outside the listed ones, so an unexpected
    // verdict shows as neutral grey.
    return "#6e7781";
}

// An empty description gives no span at all, so it takes no line in the cell. The style goes into
// the attribute unescaped: pass only literal class names, such as "desc inline", which keeps the
// text on the value's line.
std::string Described(const std::string& description, const char* style = "desc")
{
    return description.empty() ? std::string()
                               : std::string("<span class=\"") + style + "\">" + HtmlEscaped(description) + "</span>";
}

// "minimum 8192 MiB · recommended 16384 MiB", for the levels a row has.
std::string LevelsText(const RecordRow& row)
{
    std::string text;
    if (row.minimum)
        text = Localized("GaugeMinimum") + " " + WithUnit(*row.minimum, row.unit);
    // The separating dot is written only after a minimum, so a row with just a recommended level
    // starts with its word. The result is plain text, empty without levels; RequirementRow uses it
    // both in the gauge's label and under the gauge, and it is escaped at each place.
    if (row.recommended)
        text += (text.empty() ? "" : " \xC2\xB7 ") + Localized("GaugeRecommended") + " " +
                WithUnit(*row.recommended, row.unit);
    return text;
}

std::string Facts(const ReportModel& report)
{
    // Pairs of a localization key and a plain value; both sides are escaped in the loop. The
    // profile falls back to the localized words only when the optional holds nothing.
    const std::pair<const char*, std::string> facts[] = {
        {"ProfileLabel", report.profile ? *report.profile : Localized("NoProfile")},
        {"ToolLabel", "detect " + report.toolVersion},
        {"LibraryLabel", report.libraryVersion},
        {"HostLabel", report.host},
    };
    std::string html = "<dl class=\"facts\">\n";
    for (const auto& fact : facts)
        html += "<dt>" + HtmlEscaped(Localized(fact.first)) + "</dt><dd>" + HtmlEscaped(fact.second) + "</dd>\n";
    // The time stands apart from the table above because its value needs a time element, with the
    // same text as the machine-readable datetime and as the visible content.
    html += "<dt>" + HtmlEscaped(Localized("TimeLabel")) + "</dt><dd><time datetime=\"" + HtmlEscaped(report.time) +
            "\">" + HtmlEscaped(report.time) + "</time></dd>\n";
    return html + "</dl>\n";
}

std::string Overall(const ReportModel& report)
{
    // When OverallVerdict reports that nothing was evaluated, that wins over the verdict stored in
    // the report. FormatHtml makes the same choice for the page title; keep both alike, or title
    // and header would disagree.
    const ETestResult shown = OverallVerdict(report) == ReportVerdict::NotEvaluated ? TestNotEvaluated : report.verdict;
    std::string html = "<header id=\"overall\" class=\"overall " + VerdictClass(shown) +
                       "\">\n<h1 id=\"verdict\"><span class=\"mark\" aria-hidden=\"true\"></span>" +
                       HtmlEscaped(Localized("OverallVerdict")) + ": " + HtmlEscaped(VerdictWord(shown)) + "</h1>\n";
    if (!report.deciding.empty())
    {
        // The names are joined as plain text and escaped once as a whole, and the paragraph is
        // left out when no record decided the verdict.
        std::string names;
        for (const std::string& name : report.deciding)
            names += (names.empty() ? "" : ", ") + name;
        html += "<p>" + HtmlEscaped(Localized("VerdictSetBy")) + ": " + HtmlEscaped(names) + "</p>\n";
    }
    return html + "</header>\n";
}

std::string Noted(const RecordRow& row)
{
    return row.note.empty() ? std::string() : "<span class=\"note\">" + HtmlEscaped(row.note) + "</span>";
}

// One table row whose four cells follow the order of the column headings in Requirements. The
// verdict's class on the row also colours the "missing" text through the style sheet.
std::string RequirementRow(const RecordRow& row)
{
    // The column's heading, already escaped for use in an attribute: on narrow screens the table
    // head is hidden and the style sheet prints data-label above the value instead.
    const std::string value = HtmlEscaped(Localized("ColumnValue"));
    std::string html = "<tr class=\"" + VerdictClass(row.verdict) + "\" data-tag=\"" + HtmlEscaped(row.tag) + "\">";
    html += "<td class=\"verdict\">" + Badge(row.verdict) + "</td>";
    html += "<td class=\"name\">" + HtmlEscaped(row.name) + Described(row.description) + "</td>";
    // An amount's value is a bare number: shown with its unit, as its levels are.
    html += "<td class=\"value\" data-label=\"" + value + "\">" +
            HtmlEscaped(row.amount ? WithUnit(row.value, row.unit) : row.value) +
            (row.answer.empty() ? "" : "<span class=\"missing\">" + HtmlEscaped(row.answer) + "</span>") +
            Noted(row) + "</td>";
    const std::string scale = LevelsText(row);
    // The cell is written even when the row has neither gauge nor levels, so that the row keeps as
    // many cells as the table has columns.
    html += "<td class=\"levels\">";
    // The label reads like "8192 MiB; minimum 8192 MiB · recommended 16384 MiB". It is passed
    // unescaped because AmountGauge escapes it; doing so here too would show the character
    // references as text.
    if (row.amount)
        html += AmountGauge(*row.amount, row.verdict, WithUnit(row.value, row.unit) + "; " + scale);
    if (!scale.empty())
        html += "<span class=\"scale\">" + HtmlEscaped(scale) + "</span>";
    return html + "</td></tr>\n";
}

std::string Requirements(const ReportModel& report)
{
    std::string html =
        "<section id=\"requirements\">\n<h2>" + HtmlEscaped(Localized("RequirementsHeading")) + "</h2>\n";
    // Without requirements the section stays, with a sentence in place of the table, and has to
    // close its own tag here because the return skips the end below.
    if (report.requirements.empty())
        return html + "<p class=\"empty\">" + HtmlEscaped(Localized("NoRequirements")) + "</p>\n</section>\n";
    html += "<table class=\"rows requirements\">\n<thead><tr>";
    // The order must match the cells RequirementRow writes, as nothing else links a heading to its
    // column.
    for (const char* column : {"ColumnVerdict", "ColumnRequirement", "ColumnValue", "ColumnLevels"})
        html += "<th scope=\"col\">" + HtmlEscaped(Localized(column)) + "</th>";
    html += "</tr></thead>\n<tbody>\n";
    for (const RecordRow& row : report.requirements)
        html += RequirementRow(row);
    return html + "</tbody>\n</table>\n</section>\n";
}

// "Group<Name>" of the localization file ("GroupMemory" for "memory"), else the group's own text.
std::string GroupHeading(const std::string& group)
{
    std::string key = "Group" + group;
    // "Group" has five characters, so key[5] is the first letter of the group; the check for an
    // empty group comes first because there would be no such letter. Only a to z are raised, and
    // any other first character stays as it is.
    if (!group.empty() && group[0] >= 'a' && group[0] <= 'z')
        key[5] = static_cast<char>(group[0] - 'a' + 'A');
    const std::string heading = LocalizedOrEmpty(key);
    return heading.empty() ? group : heading;
}

std::string Information(const ReportModel& report)
{
    // Unlike the requirements, an empty list leaves out the whole section, heading included.
    if (report.information.empty())
        return std::string();
    std::string html = "<section id=\"information\">\n<h2>" + HtmlEscaped(Localized("InformationHeading")) + "</h2>\n";
    // The groups in the order their first records come, as the interpreters order them; a group
    // keeps its records' order; records without a group come last, as "other".
    std::vector<std::string> groups;
    for (const RecordRow& row : report.information)
    {
        // A record without a group and one whose group is literally "other" end up under the same
        // heading.
        const std::string group = row.group.empty() ? "other" : row.group;
        if (std::find(groups.begin(), groups.end(), group) == groups.end())
            groups.push_back(group);
    }
    // Moves "other" to the end and keeps the order of the rest: memory, other, cpu becomes memory,
    // cpu, other.
    const auto other = std::find(groups.begin(), groups.end(), "other");
    if (other != groups.end())
        std::rotate(other, other + 1, groups.end());
    for (const std::string& group : groups)
    {
        // Each group makes its own pass over the records, which keeps their order within it. The
        // test has to use the same fallback to "other" as the loop that gathered the groups, or
        // records without a group would appear nowhere.
        std::string rows;
        for (const RecordRow& row : report.information)
            if ((row.group.empty() ? "other" : row.group) == group)
                rows += "<tr data-tag=\"" + HtmlEscaped(row.tag) + "\"><th scope=\"row\">" + HtmlEscaped(row.name) +
                        "</th><td>" + HtmlEscaped(row.value) + (row.description.empty() ? "" : " ") +
                        Described(row.description, "desc inline") + Noted(row) + "</td></tr>\n";
        html += "<h3>" + HtmlEscaped(GroupHeading(group)) + "</h3>\n<table class=\"rows information\" data-group=\"" +
                HtmlEscaped(group) + "\">\n<tbody>\n" + rows + "</tbody>\n</table>\n";
    }
    return html + "</section>\n";
}

// A details element, closed until the reader opens it, with the number of keys in its summary.
std::string RawResults(const ReportModel& report)
{
    std::string html = "<details class=\"raw\" id=\"results\">\n<summary>" + HtmlEscaped(Localized("ResultsHeading")) +
                       " (" + std::to_string(report.results.size()) +
                       ")</summary>\n<table class=\"rows results\">\n<tbody>\n";
    for (const Detection::ResultEntry& entry : report.results)
    {
        html += "<tr><td class=\"key\">" + HtmlEscaped(entry.key) + "</td><td>";
        // One span for each value; the style sheet makes them blocks with a minimum height, so an
        // empty value still takes a line and the following ones keep their position.
        for (const std::string& value : entry.values)
            html += "<span>" + HtmlEscaped(value) + "</span>";
        html += "</td></tr>\n";
    }
    return html + "</tbody>\n</table>\n</details>\n";
}

}  // namespace

std::string HtmlEscaped(const std::string& text)
{
    // Control characters as visible escapes, as in the text report: a page holds no bytes a
    // browser would hide or refuse.
    const std::string valid = WithoutControls(text);
    // A single pass over the input, so the ampersand of an inserted reference is not escaped
    // again: a<b becomes a&lt;b. Going byte by byte cannot split a character, because the five
    // escaped ones are ASCII and UTF-8 uses no ASCII byte inside a longer sequence.
    std::string escaped;
    escaped.reserve(valid.size());
    for (const char c : valid)
    {
        switch (c)
        {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string AmountGauge(const RecordRow::Amount& amount, ETestResult verdict, const std::string& label)
{
    // Whole units of a 240-wide box: no decimal point, which a locale could turn into a comma.
    constexpr long long Width = 240;
    // The 1.0 keeps the divisor below above zero when value and levels are all 0.
    const double top = std::max({amount.value, amount.minimum, amount.recommended, 1.0});
    // Clamped before the conversion: a level past the scale (or not a number) has no place.
    const auto at = [&](double level) {
        // Adding 0.5 makes the later cut to an integer round to the nearest unit. With value and
        // minimum 8192 and recommended 16384 the scale ends at 20480, which puts them at 96, 96
        // and 192 of 240. A negative level fails the test for greater than 0 and lands at 0, as
        // does not-a-number.
        const double scaled = level * Width / (top * 1.25) + 0.5;
        return scaled > 0 ? static_cast<long long>(std::min(scaled, static_cast<double>(Width))) : 0LL;
    };
    const long long minimum = at(amount.minimum);
    // Never left of the minimum, so the width of the middle band cannot become negative; with a
    // recommended level below the minimum that band has width 0 and both ticks coincide.
    const long long recommended = at(std::max(amount.minimum, amount.recommended));
    const auto rect = [](const char* name, long long x, int y, long long width, int height, const char* fill) {
        return std::string("<rect") + (name[0] != '\0' ? std::string(" class=\"") + name + "\"" : std::string()) +
               " x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(width) +
               "\" height=\"" + std::to_string(height) + "\" fill=\"" + fill + "\"/>";
    };
    const auto tick = [](const char* name, long long x, const char* extra) {
        const std::string at = std::to_string(x);
        return std::string("<line class=\"") + name + "\" x1=\"" + at + "\" y1=\"2\" x2=\"" + at +
               "\" y2=\"22\" stroke=\"#1f2328\" stroke-width=\"2\"" + extra + "/>";
    };
    // Escaped once and used twice, in the aria-label attribute and as the title element's text.
    const std::string escaped = HtmlEscaped(label);
    std::string svg = "<svg class=\"gauge\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 240 24\" width=\"240\" "
                      "height=\"24\" role=\"img\" aria-label=\"" +
                      escaped + "\"><title>" + escaped + "</title>";
    // Below the minimum, up to the recommended level, beyond it; then the value over them.
    svg += rect("", 0, 6, minimum, 12, "#ffebe9");
    svg += rect("", minimum, 6, recommended - minimum, 12, "#fff8c5");
    svg += rect("", recommended, 6, Width - recommended, 12, "#dafbe1");
    // SVG paints in document order, so the value has to follow the bands. It is half their height
    // and centred on them (9 to 15 within 6 to 18), which leaves the bands visible above and below
    // it, and the ticks come last to stay on top.
    svg += rect("value", 0, 9, at(amount.value), 6, Colour(verdict));
    svg += tick("minimum", minimum, "");
    svg += tick("recommended", recommended, " stroke-dasharray=\"3 2\"");
    return svg + "</svg>";
}

// The mark's span is empty because the style sheet fills it from the class; it is hidden from
// screen readers, which get the word alone.
std::string Badge(ETestResult verdict)
{
    return "<span class=\"badge " + VerdictClass(verdict) + "\"><span class=\"mark\" aria-hidden=\"true\"></span>" +
           HtmlEscaped(VerdictWord(verdict)) + "</span>";
}

std::string VerdictClass(ETestResult verdict)
{
    std::string name = VerdictKeyword(RowVerdict(verdict));
    // A space would split the attribute into two classes, so words are joined by hyphens. The
    // selectors in Style are written for these names: a changed keyword would lose its colour and
    // mark without any error.
    std::replace(name.begin(), name.end(), ' ', '-');
    return name;
}

std::string HtmlPageStart(const std::string& title)
{
    // Without a language code in the localization file the lang attribute is left out rather than
    // written empty.
    const std::string language = LocalizedOrEmpty("LanguageCode");
    // Body and html stay open for the caller to close. The title is escaped here, so callers pass
    // it plain, while Head and Style are constants and go in as they are.
    return "<!DOCTYPE html>\n<html" + (language.empty() ? std::string() : " lang=\"" + HtmlEscaped(language) + "\"") +
           ">\n<head>\n" + Head + "<title>" + HtmlEscaped(title) + "</title>\n" + Style + "</head>\n<body>\n";
}

std::string FormatHtml(const ReportModel& report)
{
    const ETestResult shown = OverallVerdict(report) == ReportVerdict::NotEvaluated ? TestNotEvaluated : report.verdict;
    // Plain text, with an en dash written as its UTF-8 bytes; HtmlPageStart does the escaping.
    std::string html = HtmlPageStart(Localized("HtmlTitle") + ": " + report.host + " \xE2\x80\x93 " + VerdictWord(shown));
    html += Overall(report) + Facts(report) + Requirements(report) + Information(report) + RawResults(report);
    return html + "</body>\n</html>\n";
}
}  // namespace DetectHost
