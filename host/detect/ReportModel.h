#pragma once

#include "detectionapi/core/ETestResult.h"
#include "detectionapi/resultdatabase/ResultEntry.h"

#include <optional>
#include <string>
#include <vector>

class Information;

namespace Detection
{
class IApplication;
}

namespace DetectHost
{
/// One record as every output format shows it, from what the record describes of itself
/// (RecordDescription): the host knows no record class and no interpreter. Texts are the
/// displayed ones (in the chosen language), UTF-8; the tag is never translated.
struct RecordRow
{
    std::string tag;
    std::string name;  ///< the display name
    std::string description;
    std::string value;
    std::optional<std::string> minimum;      ///< the minimum level as people write it, where the record has one
    std::optional<std::string> recommended;  ///< the recommended level as people write it, where the record has one
    ETestResult verdict = TestNotEvaluated;
    std::string answer;  ///< what is missing, for a failed or below-recommended row; else empty
    /// The value and both levels as numbers, for a gauge; set where the record gives all three.
    struct Amount
    {
        double value = 0;
        double minimum = 0;
        double recommended = 0;
    };
    std::optional<Amount> amount;
    std::string group;  ///< the group the interpreter puts the record in; empty when it names none
    std::string unit;   ///< of the value and the levels; empty when none
    std::optional<double> number;             ///< the value as a number, where it is one
    std::optional<double> minimumNumber;      ///< the minimum level as a number, where it is one
    std::optional<double> recommendedNumber;  ///< the recommended level as a number, where it is one
    std::string note;                         ///< the interpreter's note for the user; empty when none
};

/// Everything one run produced, collected once from the application; the formats only format it.
struct ReportModel
{
    std::string toolVersion;             ///< this program's
    std::string libraryVersion;          ///< the library's Name and Version, "Detection 1.5"
    std::optional<std::string> profile;  ///< the applied profile's name, or none
    std::string time;                    ///< ISO 8601, UTC, seconds
    long long unixTime = 0;              ///< the same time as seconds since 1970 (UTC)
    std::string host;                    ///< the machine's name
    ETestResult verdict = TestPassed;    ///< the application's overall verdict
    bool evaluated = false;              ///< whether any requirement was judged at all
    std::vector<RecordRow> information;
    std::vector<RecordRow> requirements;
    std::vector<Detection::ResultEntry> results;  ///< the result database, exactly as stored
    std::vector<std::string> deciding;            ///< display names of the requirements that set the verdict
};

/// The verdict a report shows: "not evaluated" when no requirement was judged, else the
/// application's. The codes are those of the metrics: 0 passed, 1 failed, 2 below recommended,
/// 3 not evaluated.
enum class ReportVerdict
{
    Passed = 0,
    Failed = 1,
    BelowRecommended = 2,
    NotEvaluated = 3
};
ReportVerdict OverallVerdict(const ReportModel& report);
ReportVerdict RowVerdict(ETestResult verdict);
/// "passed", "failed", "below recommended", "not evaluated": the machine-readable words, never
/// translated.
const char* VerdictKeyword(ReportVerdict verdict);

/// The row of one record, its texts as displayed.
RecordRow MakeRow(Information& record);

/// number as a report shows it: a whole number without a point ("8192", "-3"), else the
/// shortest text that reads back as the same number ("0.5", "1.25").
std::string NumberText(double number);

/// "8192 MiB": an amount with its unit, or the amount alone when there is none.
std::string WithUnit(const std::string& amount, const std::string& unit);

/// Collects the report of a finished run.
ReportModel CollectReport(Detection::IApplication& application, const std::optional<std::string>& profile);

/// The current result database's entries, in UTF-8 (also after a run that did not finish).
std::vector<Detection::ResultEntry> ResultEntries(Detection::IApplication& application);
}  // namespace DetectHost
