#pragma once

#include "ReportModel.h"

#include <optional>
#include <string>
#include <vector>

// The machine-readable reports: each a pure function of the report model.
namespace DetectHost
{
/// The schema version of the JSON report: what FormatJson writes and --compare reads.
constexpr int ReportSchema = 2;

/// The JSON document of schema 2 (docs/detect-report.schema.json): one object, pretty-printed,
/// ending in a line break.
std::string FormatJson(const ReportModel& report);

/// The Prometheus text format for the node exporter's textfile collector, for a run that made its
/// report: detectionapi_run_success 1, the run's time as the last run and the last success, the
/// overall verdict and one verdict per requirement (each with the profile's name as the label
/// "profile", empty without one), and every result whose text is a decimal number. No sample
/// carries a timestamp: the collector's file is replaced whole on every run.
std::string FormatPrometheus(const ReportModel& report);

/// The metrics of a run whose detection failed: detectionapi_run_success 0, now as the last run,
/// the last success carried from the file this one replaces (none when it had none), and no
/// verdict or result at all: a stale verdict would tell a broken host as a good one.
std::string FormatFailedRunPrometheus(long long now, std::optional<long long> lastSuccess);

/// The value of detectionapi_last_success_timestamp_seconds in a metrics document written
/// before; none when it has none or it is not a whole number of seconds.
std::optional<long long> LastSuccessOf(const std::string& metrics);

/// The report as CSV (RFC 4180: CRLF line ends, a field quoted when it holds a comma, a quote or
/// a line break, quotes doubled), UTF-8: the header
/// "section,tag,name,value,minimum,recommended,verdict,description", then one row per record,
/// information ("information") first, then requirements ("requirement"); information rows and
/// levels a requirement lacks leave their cells empty. See CsvField for formulas.
std::string FormatCsv(const ReportModel& report);

/// One CSV field: a text a spreadsheet would run as a formula (starting with "=", "+", "-", "@",
/// a tab or a carriage return) gets a leading "'"; then quoted as RFC 4180 asks.
std::string CsvField(const std::string& text);

/// The fields as one CSV record, CRLF-terminated.
std::string CsvLine(const std::vector<std::string>& fields);

/// Whether text is a decimal number as the metrics take it: an optional "-", digits, optionally
/// a point and more digits. "0x10de", "true", "1e3" and "" are not.
bool IsDecimalNumber(const std::string& text);

/// text as a label value of the Prometheus text format: backslash, double quote and line break
/// escaped.
std::string PrometheusLabel(const std::string& text);
}  // namespace DetectHost
