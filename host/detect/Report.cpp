/*
 * Lays out the plain text the host prints. FormatRecords turns records into Line values, measures
 * the columns over both lists and lets Block print each list under its heading; the other
 * functions format single answers or adjust finished text. Words are looked up at the moment of
 * formatting, so the localization file has to be in place before these calls.
 */
#include "Report.h"

#include "detectionapi/frontend/LocalizedString.h"
#include "detectionapi/interpretation/Information.h"

#include <algorithm>

namespace DetectHost
{
namespace
{
std::string Padded(const std::string& text, std::size_t width)
{
    // Text that is already too wide is returned whole, never cut.
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

struct Line
{
    std::string verdict;
    std::string name;
    std::string value;
    std::string description;
};

std::vector<Line> Lines(const std::vector<Information*>& records, bool withVerdict)
{
    std::vector<Line> lines;
    for (Information* record : records)
    {
        if (record == nullptr)
            continue;
        // The verdict stays empty for information records, which is how Block knows to leave out
        // that column.
        lines.push_back({withVerdict ? VerdictWord(record->GetTestResult()) : std::string(), record->GetDisplayString(),
                         record->GetValueString(), record->GetDescriptionString()});
    }
    return lines;
}

std::string Block(const char* heading, const std::vector<Line>& lines, std::size_t nameWidth, std::size_t valueWidth)
{
    if (lines.empty())
        return std::string();
    // Zero here means that no line has a verdict, and the column is dropped together with its gap.
    std::size_t verdictWidth = 0;
    for (const Line& line : lines)
        verdictWidth = std::max(verdictWidth, line.verdict.size());
    std::string text = GetLocalizedString(heading) + "\n";
    for (const Line& line : lines)
    {
        std::string row = "  ";
        if (verdictWidth > 0)
            row += Padded(line.verdict, verdictWidth) + "  ";
        row += Padded(line.name, nameWidth) + "  ";
        // The value is padded only when a description follows, so a row without one has no fill
        // after its value.
        if (line.description.empty())
            row += line.value;
        else
            row += Padded(line.value, valueWidth) + "  (" + line.description + ")";
        text += row + "\n";
    }
    return text;
}
}  // namespace

std::string VerdictWord(ETestResult verdict)
{
    switch (verdict)
    {
    case TestPassed:
        return GetLocalizedString("TestPassed");
    case TestFailed:
        return GetLocalizedString("TestFailed");
    case TestBelowRecommended:
        return GetLocalizedString("TestBelowRecommended");
    case TestNotEvaluated:
        // Leaving the switch here gives a value outside the enumerators the same word as a test
        // that was not evaluated.
        break;
    }
    return GetLocalizedString("TestNotEvaluated");
}

std::string FormatRecords(const std::vector<Information*>& information, const std::vector<Information*>& requirements)
{
    const std::vector<Line> informationLines = Lines(information, false);
    const std::vector<Line> requirementLines = Lines(requirements, true);
    // One name column for both blocks, so the report reads as one table.
    std::size_t nameWidth = 0;
    // Measured over both lists like the name width, so descriptions line up across the blocks too.
    // The cap below only limits padding: a value of 40 characters is still printed whole and
    // shifts just its own description.
    std::size_t valueWidth = 0;
    for (const auto* lines : {&informationLines, &requirementLines})
        for (const Line& line : *lines)
        {
            nameWidth = std::max(nameWidth, line.name.size());
            valueWidth = std::max(valueWidth, line.value.size());
        }
    // A long value (a feature list) would push every description off the screen.
    valueWidth = std::min<std::size_t>(valueWidth, 32);
    std::string text = Block("InformationHeading", informationLines, nameWidth, valueWidth);
    const std::string requirementBlock = Block("RequirementsHeading", requirementLines, nameWidth, valueWidth);
    // The blank line separates two blocks, so it is left out when either is empty.
    if (!text.empty() && !requirementBlock.empty())
        text += "\n";
    return text + requirementBlock;
}

std::string FormatOverall(ETestResult verdict)
{
    return GetLocalizedString("OverallVerdict") + ": " + VerdictWord(verdict) + "\n";
}

std::string FormatQuery(const std::string& tag, const std::string& description, const std::string& value,
                        ETestResult verdict)
{
    // The labels are fixed English; only the verdict's word is looked up.
    return "Query " + tag + "\n  value: " + value + "\n  description: " + description +
           "\n  verdict: " + VerdictWord(verdict) + "\n";
}

std::string Indented(const std::string& text)
{
    std::string indented;
    std::size_t start = 0;
    while (start < text.size())
    {
        const std::size_t end = text.find('\n', start);
        // The line break stays with its line, so "a\nb" becomes "  a\n  b" and no break is added
        // at the end.
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        indented += "  " + text.substr(start, next - start);
        start = next;
    }
    return indented;
}

std::string UnixLineEnds(std::string text)
{
    // Only the '\r' is erased, and the search goes on from the same place, where the '\n' now
    // stands. A '\r' without a '\n' after it is kept.
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
    return text;
}
}  // namespace DetectHost
