/*
 * Builds the text report, the query answer and the tag, plug-in and result listings as strings;
 * the caller prints them. FormatRecords measures the columns over both lists of rows and then has
 * Block lay out each list with the same widths. Escaping comes before measuring, because an escape
 * is wider than the character it replaces, and colour comes after padding, because Width would
 * count the colour codes as columns.
 */
#include "TextFormat.h"

#include "Localized.h"
#include "TerminalText.h"

#include <algorithm>

namespace DetectHost
{
namespace
{
const char* const Reset = "\x1b[0m";

const char* ColorOf(ETestResult verdict)
{
    // No default label, so a compiler that checks enum switches can point out a verdict added
    // later; a value without its own case ends up dim.
    switch (verdict)
    {
    case TestPassed:
        return "\x1b[32m";  // green
    case TestFailed:
        return "\x1b[31m";  // red
    case TestBelowRecommended:
        return "\x1b[33m";  // yellow
    case TestNotEvaluated:
        break;
    }
    return "\x1b[2m";  // dim
}

// The rows with every text they show as a terminal may show it: measured texts (a model name,
// a connector's folder name) are not ours and may hold escape sequences or line ends.
std::vector<RecordRow> ShownRows(const std::vector<RecordRow>& rows)
{
    // Works on a copy, so the report itself keeps the measured texts unescaped.
    std::vector<RecordRow> shown = rows;
    for (RecordRow& row : shown)
        for (std::string* text : {&row.tag, &row.name, &row.description, &row.value, &row.answer})
            *text = TerminalSafe(*text);
    return shown;
}

std::string Block(const char* heading, const std::vector<RecordRow>& rows, bool withVerdict, std::size_t nameWidth,
                  std::size_t valueWidth, const TextStyle& style)
{
    // An empty list gives no heading either; FormatRecords relies on the empty string to decide
    // about the blank line between blocks.
    if (rows.empty())
        return std::string();
    // Measured from the localized words, whose lengths change with the language, and only over the
    // verdicts that occur in these rows.
    std::size_t verdictWidth = 0;
    if (withVerdict)
        for (const RecordRow& row : rows)
            verdictWidth = std::max(verdictWidth, Width(VerdictWord(row.verdict)));
    std::string text = Localized(heading) + "\n";
    for (const RecordRow& row : rows)
    {
        std::string line = "  ";
        // Padded first, coloured second: the other way round, the colour codes would count towards
        // the width and the columns after a verdict would shift.
        if (withVerdict)
            line += Colored(Padded(VerdictWord(row.verdict), verdictWidth), row.verdict, style) + "  ";
        line += Padded(row.name, nameWidth) + "  ";
        // A value with no description, answer or note after it is not padded, so its line gets no
        // trailing blanks.
        if (row.description.empty() && row.answer.empty() && row.note.empty())
            line += row.value;
        else
            line += Padded(row.value, valueWidth) + "  (" + row.description + ")";
        if (!row.answer.empty())
            line += "; " + row.answer;
        if (!row.note.empty())
            line += "; " + row.note;
        if (style.color && row.amount)
            line += "  " + AmountBar(*row.amount, 20);
        text += line + "\n";
    }
    return text;
}
}  // namespace

// Columns are counted in characters, not bytes: a German umlaut is two bytes of UTF-8.
std::size_t Width(const std::string& text)
{
    // Counts the bytes that do not continue a character (10xxxxxx). "für" is 66 c3 bc 72: bc is
    // skipped, which leaves 3 columns for 4 bytes.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Padded(const std::string& text, std::size_t width)
{
    // The comparison comes before the subtraction, which is unsigned and would wrap to a huge
    // count for a text wider than the column.
    const std::size_t has = Width(text);
    return has >= width ? text : text + std::string(width - has, ' ');
}

std::string Colored(const std::string& text, ETestResult verdict, const TextStyle& style)
{
    return style.color ? ColorOf(verdict) + text + Reset : text;
}

std::string VerdictWord(ETestResult verdict)
{
    switch (verdict)
    {
    case TestPassed:
        return Localized("TestPassed");
    case TestFailed:
        return Localized("TestFailed");
    case TestBelowRecommended:
        return Localized("TestBelowRecommended");
    case TestNotEvaluated:
        break;
    }
    return Localized("TestNotEvaluated");
}

std::string FormatRecords(const ReportModel& report, const TextStyle& style)
{
    const std::vector<RecordRow> information = ShownRows(report.information);
    const std::vector<RecordRow> requirements = ShownRows(report.requirements);
    // One name column for both blocks, so the report reads as one table.
    std::size_t nameWidth = 0;
    // The widest value sets this column only up to the cap below. Padded never cuts, so a value of
    // 50 characters stays whole and pushes just its own line's description to the right.
    std::size_t valueWidth = 0;
    for (const auto* rows : {&information, &requirements})
        for (const RecordRow& row : *rows)
        {
            nameWidth = std::max(nameWidth, Width(row.name));
            valueWidth = std::max(valueWidth, Width(row.value));
        }
    // A long value (a feature list) would push every description off the screen.
    valueWidth = std::min<std::size_t>(valueWidth, 32);
    std::string text = Block("InformationHeading", information, false, nameWidth, valueWidth, style);
    const std::string requirementBlock = Block("RequirementsHeading", requirements, true, nameWidth, valueWidth, style);
    // The blank line separates two blocks; with only one present there is nothing to separate.
    if (!text.empty() && !requirementBlock.empty())
        text += "\n";
    return text + requirementBlock;
}

std::string FormatOverall(const ReportModel& report, const TextStyle& style)
{
    const ReportVerdict verdict = OverallVerdict(report);
    // report.verdict starts out as passed, so showing it when no requirement was judged would
    // claim a pass that nobody tested.
    const ETestResult shown = verdict == ReportVerdict::NotEvaluated ? TestNotEvaluated : report.verdict;
    std::string line = Localized("OverallVerdict") + ": " + Colored(VerdictWord(shown), shown, style);
    if (!report.deciding.empty())
    {
        std::string names;
        // Escaped name by name, so the commas and parentheses around them remain this function's
        // own layout.
        for (const std::string& name : report.deciding)
            names += (names.empty() ? "" : ", ") + TerminalSafe(name);
        line += " (" + names + ")";
    }
    return line + "\n";
}

std::string FormatText(const ReportModel& report, const TextStyle& style, bool quiet)
{
    if (quiet)
        return FormatOverall(report, style);
    return TerminalSafe(report.libraryVersion) + "\n\n" + FormatRecords(report, style) + "\n" +
           FormatOverall(report, style);
}

std::string FormatQuery(const std::string& tag, const std::string& description, const std::string& value,
                        ETestResult verdict)
{
    // Without an entry the heading would lose the tag: the English text stands in.
    const std::string shownTag = TerminalSafe(tag);
    const std::string heading = LocalizedOrEmpty("QueryHeading").empty()
                                    ? "Query " + shownTag
                                    : Localized("QueryHeading", {{"tag", shownTag}});
    // Value and description are escaped, so a line end inside either cannot add a line to the
    // answer.
    return heading + "\n  " + Localized("QueryValue") + ": " + TerminalSafe(value) + "\n  " +
           Localized("QueryDescription") + ": " + TerminalSafe(description) + "\n  " +
           Localized("QueryVerdict") + ": " +
           VerdictWord(verdict) + "\n";
}

std::string FormatTags(const ReportModel& report)
{
    const std::vector<RecordRow> information = ShownRows(report.information);
    const std::vector<RecordRow> requirements = ShownRows(report.requirements);
    // One width over both lists, taken from the escaped tags, lines up the names; the name comes
    // last and needs no padding.
    std::size_t width = 0;
    for (const auto* rows : {&information, &requirements})
        for (const RecordRow& row : *rows)
            width = std::max(width, Width(row.tag));
    std::string text = Localized("TagsHeading") + "\n";
    for (const auto* rows : {&information, &requirements})
        for (const RecordRow& row : *rows)
            text += "  " + Padded(row.tag, width) + "  " + row.name + "\n";
    return text;
}

std::string AmountBar(const RecordRow::Amount& amount, std::size_t width)
{
    // The 1.0 keeps the divisor above zero when all three numbers are 0. With value 8, minimum 4,
    // recommended 16 and width 20, top is 16 and scale is 20 / 20 = 1 cell per unit.
    const double top = std::max({amount.value, amount.minimum, amount.recommended, 1.0});
    const double scale = static_cast<double>(width) / (top * 1.25);
    // Clamped before the conversion: a value past the scale (or not a number) has no place.
    const auto cells = [&](double at, std::size_t last) {
        const double scaled = at * scale;
        return scaled > 0 ? std::min(last, static_cast<std::size_t>(std::min(scaled, static_cast<double>(last))))
                          : std::size_t{0};
    };
    // A mark needs a cell of its own, so its last index is width - 1, while the fill is a count
    // and may reach width. The width must therefore be at least 1.
    const auto position = [&](double at) { return cells(at, width - 1); };
    const std::size_t filled = cells(amount.value, width);
    std::string bar(width, '.');
    std::fill(bar.begin(), bar.begin() + static_cast<std::ptrdiff_t>(filled), '#');
    // Marks are set after the fill so that they stay visible inside it; equal levels share one
    // mark. The example above gives "[####|###........|...]".
    bar[position(amount.minimum)] = '|';
    bar[position(amount.recommended)] = '|';
    return "[" + bar + "]";
}

std::string FormatPluginList(const std::string& libraryList)
{
    std::string text;
    // Line ends are unified first; a "\r" left at the end of a line would fail the digit check on
    // the version below.
    const std::string lines = UnixLineEnds(libraryList);
    std::size_t start = 0;
    while (start < lines.size())
    {
        std::size_t end = lines.find('\n', start);
        if (end == std::string::npos)
            end = lines.size();
        const std::string line = lines.substr(start, end - start);
        // The last " , V." divides: a plug-in's name may hold the marker itself.
        const std::size_t marker = line.rfind(" , V.");
        // 5 is the length of " , V.". "Disk , V.3" has its marker at 4, so the version is "3" and
        // the line becomes "Disk, version 3".
        const std::string version = marker == std::string::npos ? "" : line.substr(marker + 5);
        // Only digits and minus signs count as a version; a line with anything else after the
        // marker, or nothing, is kept unchanged.
        if (!version.empty() && version.find_first_not_of("-0123456789") == std::string::npos)
            text += line.substr(0, marker) + ", version " + version + "\n";
        else
            text += line + "\n";
        // Steps over the line end. For a last line without one, this lands past the size and ends
        // the loop.
        start = end + 1;
    }
    return text;
}

std::string Indented(const std::string& text)
{
    std::string indented;
    std::size_t start = 0;
    while (start < text.size())
    {
        const std::size_t end = text.find('\n', start);
        // next lies behind the line end, so each piece carries its own "\n" along. A last line
        // without one stays without, and a final "\n" is not followed by stray blanks.
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        indented += "  " + text.substr(start, next - start);
        start = next;
    }
    return indented;
}

std::string UnixLineEnds(std::string text)
{
    // Erasing the "\r" moves the "\n" to position at, where the search resumes. A "\r" without a
    // "\n" after it stays.
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
    return text;
}
}  // namespace DetectHost

namespace DetectHost
{
std::string FormatResults(const std::vector<Detection::ResultEntry>& results)
{
    std::string text;
    for (const Detection::ResultEntry& entry : results)
    {
        // The key is repeated on each of its values' lines; an entry without values yields no
        // line.
        const std::string key = TerminalSafe(entry.key);
        for (const std::string& value : entry.values)
            text += key + "\t" + TerminalSafe(value) + "\n";
    }
    return text;
}

std::string TerminalLines(const std::string& text)
{
    std::string shown;
    std::size_t start = 0;
    while (start < text.size())
    {
        const std::size_t end = text.find('\n', start);
        // Split before escaping, since TerminalSafe would turn the line ends into "\x0a". Each
        // line gets its "\n" back, including a last one that had none.
        shown += TerminalSafe(text.substr(start, end == std::string::npos ? std::string::npos : end - start)) + "\n";
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return shown;
}
}  // namespace DetectHost
