#pragma once

#include "detectionapi/interpretation/ETestResult.h"

#include <string>
#include <vector>

class Information;

// The texts the host prints. Words and headings are looked up in the localization file, like the
// records' display names, and fall back to their keys.
namespace DetectHost
{
/// The localized word for a verdict (keys TestPassed, TestFailed, TestBelowRecommended,
/// TestNotEvaluated).
std::string VerdictWord(ETestResult verdict);

/// The information records, then the requirement records, one line each, in list order:
///   information:  "  <display name>  <value>  (<description>)"
///   requirement:  "  <verdict>  <display name>  <value>  (<description>)"
/// with the columns aligned and the description left out when empty; a heading line before
/// each of the two blocks, and none of a block without records.
std::string FormatRecords(const std::vector<Information*>& information, const std::vector<Information*>& requirements);

/// "Overall verdict: <verdict>".
std::string FormatOverall(ETestResult verdict);

/// The answer to a query, as four lines: "Query <tag>", then value, description and verdict.
std::string FormatQuery(const std::string& tag, const std::string& description, const std::string& value,
                        ETestResult verdict);

/// text with two blanks before every line.
std::string Indented(const std::string& text);

/// text with every "\r\n" turned into "\n": the library's messages and lists use Windows line
/// ends.
std::string UnixLineEnds(std::string text);
}  // namespace DetectHost
