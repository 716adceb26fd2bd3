#pragma once

#include "ReportModel.h"

#include <string>

// The HTML report: one page that needs nothing but itself (styles inline, gauges as inline SVG,
// no script, no address outside the page), for reading in a browser, attached to a ticket or
// printed. Words and headings come from the localization file like the text report's.
namespace DetectHost
{
/// The whole page, UTF-8, ending in a line break.
std::string FormatHtml(const ReportModel& report);

/// The start of a page of this program, up to and including "<body>": the language of the
/// texts, the policy that allows nothing but the page's own styles, the title, the style sheet.
std::string HtmlPageStart(const std::string& title);

/// The class name of a verdict in the style sheet: "passed", "failed", "below-recommended",
/// "not-evaluated".
std::string VerdictClass(ETestResult verdict);

/// The verdict as a coloured badge with its mark and its localized word.
std::string Badge(ETestResult verdict);

/// text safe as HTML character data and as a quoted attribute value: &, <, >, " and ' as
/// character references, bytes that are not UTF-8 replaced by U+FFFD.
std::string HtmlEscaped(const std::string& text);

/// The gauge of an amount: an inline SVG bar of value against its minimum and recommended
/// level, on the scale of the text report's bar (it ends a quarter past the largest of the
/// three). label is its accessible text.
std::string AmountGauge(const RecordRow::Amount& amount, ETestResult verdict, const std::string& label);
}  // namespace DetectHost
