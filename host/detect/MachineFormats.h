#pragma once

#include "ReportModel.h"

#include <string>

// The machine-readable reports: each a pure function of the report model.
namespace DetectHost
{
/// The JSON document of schema 2 (docs/detect-report.schema.json): one object, pretty-printed,
/// ending in a line break.
std::string FormatJson(const ReportModel& report);

/// The Prometheus text format for the node exporter's textfile collector: the overall verdict,
/// one verdict per requirement, and every result whose text is a decimal number.
std::string FormatPrometheus(const ReportModel& report);

/// Whether text is a decimal number as the metrics take it: an optional "-", digits, optionally
/// a point and more digits. "0x10de", "true", "1e3" and "" are not.
bool IsDecimalNumber(const std::string& text);

/// text as a label value of the Prometheus text format: backslash, double quote and line break
/// escaped.
std::string PrometheusLabel(const std::string& text);
}  // namespace DetectHost
