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
/// One record as every output format shows it. Texts are the displayed ones (in the chosen
/// language), UTF-8; the tag is never translated.
struct RecordRow
{
    std::string tag;
    std::string name;  ///< the display name
    std::string description;
    std::string value;
    std::optional<std::string> minimum;      ///< requirements that have one
    std::optional<std::string> recommended;  ///< requirements that have one
    ETestResult verdict = TestNotEvaluated;
    std::string answer;  ///< what is missing, for a failed or below-recommended row; else empty
    /// The measured amount and its levels, for a bar; set for amounts judged by numbers only.
    struct Amount
    {
        long long value = 0;
        long long minimum = 0;
        long long recommended = 0;
    };
    std::optional<Amount> amount;
};

/// Everything one run produced, collected once from the application; the formats only format it.
struct ReportModel
{
    std::string toolVersion;             ///< this program's
    std::string libraryVersion;          ///< the library's Name and Version, "Detection 1.5"
    std::optional<std::string> profile;  ///< the applied profile's name, or none
    std::string time;                    ///< ISO 8601, UTC, seconds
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

/// Collects the report of a finished run.
ReportModel CollectReport(Detection::IApplication& application, const std::optional<std::string>& profile);
}  // namespace DetectHost
