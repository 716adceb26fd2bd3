#pragma once

#include "TextFormat.h"

#include "detectionapi/interpretation/ETestResult.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// Machines side by side: JSON reports of detect read back (nothing is run), one column each.
namespace DetectHost
{
/// A row: a requirement by its tag, with the display name of the first report that has it.
struct ComparedRequirement
{
    std::string tag;
    std::string name;
};

/// What a report says of one requirement.
struct ComparedCell
{
    std::string value;
    ETestResult verdict = TestNotEvaluated;
};

/// One report, one column.
struct ComparedReport
{
    std::string file;  ///< as the user named it
    std::string host;
    std::string time;
    std::optional<std::string> profile;
    ETestResult verdict = TestNotEvaluated;  ///< the overall verdict; TestNotEvaluated for "not evaluated"
    std::map<std::string, ComparedCell> cells;  ///< by tag; of two records with one tag the first
    std::vector<ComparedRequirement> rows;      ///< its requirements in its order, a tag once
};

/// The table: rows in the order the reports give them (the first report's, then what later
/// ones add), a column per report in the order given.
struct Comparison
{
    std::vector<ComparedReport> reports;
    std::vector<ComparedRequirement> requirements;
};

/// The JSON report in text, read from file (the name errors give). Returns false with error
/// "<file>: <reason>" when text is not a report of the schema this program writes.
bool ParseComparedReport(const std::string& file, const std::string& text, ComparedReport& report, std::string& error);

/// Reads every file (regular files only, each up to a cap far above any report) into one table;
/// false with the reason of the first that cannot be read or is not a report.
bool LoadComparison(const std::vector<std::string>& files, Comparison& comparison, std::string& error);

/// The table as text: a heading column, a column per report (host, time, profile), a row per
/// requirement with each report's value and verdict (coloured as the report's verdicts are),
/// an empty cell where a report lacks the requirement, the overall verdicts last. Texts from
/// the reports are made safe for a terminal (control characters shown as \xNN).
std::string FormatCompareText(const Comparison& comparison, const TextStyle& style);

/// The table as one HTML page with the report page's rules: no script, nothing fetched, every
/// text escaped.
std::string FormatCompareHtml(const Comparison& comparison);

/// The table as JSON: {"schema": 1, "reports": [{file, host, time, profile, verdict}],
/// "requirements": [{tag, name, cells: [{value, verdict} or null per report]}]}.
std::string FormatCompareJson(const Comparison& comparison);

/// The table as CSV: "tag,name", then "<host> <time> <profile> value" and "... verdict" per
/// report; a row per requirement, the overall verdicts last (tag empty).
std::string FormatCompareCsv(const Comparison& comparison);
}  // namespace DetectHost
