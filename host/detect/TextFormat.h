#pragma once

#include "ReportModel.h"

#include "detectionapi/core/ETestResult.h"

#include <string>
#include <vector>

// The text report. Words and headings are looked up in the localization file, like the records'
// display names, and fall back to their keys.
namespace DetectHost
{
/// How the text report looks on its way to a terminal.
struct TextStyle
{
    bool color = false;  ///< verdicts coloured, a bar per judged amount
};

/// The localized word for a verdict (keys TestPassed, TestFailed, TestBelowRecommended,
/// TestNotEvaluated).
std::string VerdictWord(ETestResult verdict);

/// The columns text takes on a terminal: its characters, not its bytes.
std::size_t Width(const std::string& text);

/// text with blanks after it up to width columns; a longer text as it is.
std::string Padded(const std::string& text, std::size_t width);

/// text in the colour of the verdict when the style has colour, else text.
std::string Colored(const std::string& text, ETestResult verdict, const TextStyle& style);

/// The information rows, then the requirement rows, one line each, in list order:
///   information:  "  <display name>  <value>  (<description>)"
///   requirement:  "  <verdict>  <display name>  <value>  (<description>)[; <answer>]"
/// with the columns aligned and the description left out when empty; a heading line before
/// each of the two blocks, and none of a block without records. With colour, each verdict is
/// coloured and a judged amount gets a bar against its minimum and recommended level.
std::string FormatRecords(const ReportModel& report, const TextStyle& style);

/// "Overall verdict: <verdict>", then the display names of the records that set it in
/// parentheses.
std::string FormatOverall(const ReportModel& report, const TextStyle& style);

/// The whole text report: the library's name and version, the records, the overall verdict;
/// with quiet, the overall verdict line alone.
std::string FormatText(const ReportModel& report, const TextStyle& style, bool quiet);

/// The answer to a query, as four lines: "Query <tag>", then value, description and verdict.
std::string FormatQuery(const std::string& tag, const std::string& description, const std::string& value,
                        ETestResult verdict);

/// "Tags" and one line per record: "  <tag>  <display name>", information first.
std::string FormatTags(const ReportModel& report);

/// A bar of width characters for value against minimum and recommended: '#' up to the value,
/// '|' at the minimum and the recommended level, '.' elsewhere; the scale ends a quarter past
/// the largest of the three.
std::string AmountBar(const RecordRow::Amount& amount, std::size_t width);

/// The library's list of loaded plug-ins ("<name> , V.<version>" lines ending in "\r\n") as
/// people read it: "<name>, version <version>" lines ending in "\n". A line of another shape is
/// kept as it is.
std::string FormatPluginList(const std::string& libraryList);

/// text with two blanks before every line.
std::string Indented(const std::string& text);

/// text with every "\r\n" turned into "\n": the library's messages and lists use Windows line
/// ends.
std::string UnixLineEnds(std::string text);

/// The result database as --results lists it, one "key<TAB>value" line per value, key and value
/// as a terminal may show them (TerminalText.h): a value's own tabs and line ends are escaped,
/// so every line is one value.
std::string FormatResults(const std::vector<Detection::ResultEntry>& results);

/// Every line of text (a listing of the library's) as a terminal may show it.
std::string TerminalLines(const std::string& text);
}  // namespace DetectHost
