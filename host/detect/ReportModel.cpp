/*
 * Gathers a finished run into one ReportModel, the plain data the report formats are made from.
 * CollectReport walks the application's information and requirement lists and has MakeRow turn
 * each record into a row; Describe adds levels and numbers where the record has a description, and
 * Answer words what a missed requirement lacks. Record texts and results are converted to UTF-8 on
 * the way in, so later steps need not do it. NumberText and WithUnit give figures the same
 * spelling wherever they are shown.
 */
#include "ReportModel.h"

#include "Localized.h"
#include "UtcTime.h"
#include "platform/SystemText.h"

#include "detectionapi/frontend/IApplication.h"
#include "detectionapi/interpretation/Information.h"
#include "detectionapi/interpretation/RecordDescription.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace DetectHost
{
namespace
{
// An empty text becomes nullopt, which is how Answer recognises that a level does not exist.
std::optional<std::string> LevelText(const std::string& text)
{
    return text.empty() ? std::nullopt : std::optional<std::string>(SystemText::ToUtf8(text));
}

// What a missed row lacks against the level it missed (the minimum for a failed row, else the
// recommended level, or the minimum where there is no other): "needs 8192 MiB, has 4096 MiB;
// 4096 MiB short" where the record tells its shortfall, "needs Linux 4.19, has 4.9" where it
// names its value beside the levels; else nothing. An allowance the interpreter added before
// judging is what the shortfall leaves unexplained.
std::string Answer(const RecordRow& row, const RecordDescription& description)
{
    if (row.verdict != TestFailed && row.verdict != TestBelowRecommended)
        return std::string();
    const bool failed = row.verdict == TestFailed || !row.recommended;
    const std::optional<std::string>& target = failed ? row.minimum : row.recommended;
    if (!target)
        return std::string();
    if (description.shortfall && row.number)
    {
        std::string has = WithUnit(NumberText(*row.number), row.unit);
        const std::optional<double>& level = failed ? row.minimumNumber : row.recommendedNumber;
        if (level)
        {
            // With a level of 8192, a value of 4000 and a shortfall of 4096, 8192 - 4000 - 4096
            // leaves an allowance of 96. Without the level's number it cannot be worked out, and
            // the text names the value alone.
            const double allowance = *level - *row.number - *description.shortfall;
            if (allowance != 0)
                has += " " + Localized("AnswerAllowance", {{"amount", WithUnit(NumberText(allowance), row.unit)}});
        }
        return Localized("AnswerShort", {{"need", WithUnit(*target, row.unit)},
                                         {"has", has},
                                         {"short", WithUnit(NumberText(*description.shortfall), row.unit)}});
    }
    // Reached when the shortfall or the number is missing. No unit is added here, as the value's
    // text stands by itself.
    if (!description.valueText.empty())
        return Localized("AnswerVersion", {{"need", *target}, {"has", SystemText::ToUtf8(description.valueText)}});
    return std::string();
}

void Describe(RecordRow& row, const RecordDescription& description)
{
    row.group = SystemText::ToUtf8(description.group);
    row.unit = SystemText::ToUtf8(description.unit);
    row.note = SystemText::ToUtf8(description.note);
    row.number = description.number;
    row.minimumNumber = description.minimumNumber;
    row.recommendedNumber = description.recommendedNumber;
    row.minimum = LevelText(description.minimum);
    row.recommended = LevelText(description.recommended);
    // Set only when all three numbers exist, so whoever finds an amount can use its figures
    // without further checks.
    if (row.number && row.minimumNumber && row.recommendedNumber)
        row.amount = RecordRow::Amount{*row.number, *row.minimumNumber, *row.recommendedNumber};
    // Has to come last: Answer reads the unit, numbers and levels filled in above, and the verdict
    // MakeRow stored before calling Describe.
    row.answer = Answer(row, description);
}
}  // namespace

// FormatPrometheus writes the result as an integer, so mapping case by case keeps the metrics
// independent of how ETestResult is numbered. A value outside the cases ends as NotEvaluated.
ReportVerdict RowVerdict(ETestResult verdict)
{
    switch (verdict)
    {
    case TestPassed:
        return ReportVerdict::Passed;
    case TestFailed:
        return ReportVerdict::Failed;
    case TestBelowRecommended:
        return ReportVerdict::BelowRecommended;
    case TestNotEvaluated:
        break;
    }
    return ReportVerdict::NotEvaluated;
}

// When no requirement was judged, the application's own verdict is set aside, so an empty or
// skipped run does not count as passed.
ReportVerdict OverallVerdict(const ReportModel& report)
{
    return report.evaluated ? RowVerdict(report.verdict) : ReportVerdict::NotEvaluated;
}

const char* VerdictKeyword(ReportVerdict verdict)
{
    switch (verdict)
    {
    case ReportVerdict::Passed:
        return "passed";
    case ReportVerdict::Failed:
        return "failed";
    case ReportVerdict::BelowRecommended:
        return "below recommended";
    case ReportVerdict::NotEvaluated:
        break;
    }
    return "not evaluated";
}

RecordRow MakeRow(Information& record)
{
    RecordRow row;
    row.tag = SystemText::ToUtf8(record.GetTagName());
    row.name = SystemText::ToUtf8(record.GetDisplayString());
    row.description = SystemText::ToUtf8(record.GetDescriptionString());
    row.value = SystemText::ToUtf8(record.GetValueString());
    row.verdict = record.GetTestResult();
    // A record without a description keeps its basic texts and verdict, and its levels, numbers
    // and answer stay unset.
    if (const RecordDescription* description = GetRecordDescription(record))
        Describe(row, *description);
    return row;
}

std::string NumberText(double number)
{
    char text[40];
    // Whole numbers take their own path because the loop below would settle on "1e+05" for 100000.
    // From 1e15 on they go through the loop as well.
    if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e15)
    {
        std::snprintf(text, sizeof text, "%.0f", number);
        return text;
    }
    // The shortest text that reads back as the number: 0.1, not 0.10000000000000001.
    for (int digits = 1; digits <= 17; ++digits)
    {
        // Seventeen significant digits are enough for any double to read back exactly, so a finite
        // number always finds its text: 0.125 fails with one and two digits and stops at three.
        // Infinity and NaN leave after the first pass, since NaN would never compare equal.
        std::snprintf(text, sizeof text, "%.*g", digits, number);
        if (!std::isfinite(number) || std::strtod(text, nullptr) == number)
            break;
    }
    return text;
}

std::string WithUnit(const std::string& amount, const std::string& unit)
{
    return unit.empty() ? amount : amount + " " + unit;
}

ReportModel CollectReport(Detection::IApplication& application, const std::optional<std::string>& profile)
{
    ReportModel report;
    report.toolVersion = DETECT_VERSION;
    char version[32];
    std::snprintf(version, sizeof version, "%.1f", static_cast<double>(application.Version()));
    report.libraryVersion = std::string(application.Name()) + " " + version;
    report.profile = profile;
    // The clock is read once, so that the text and the Unix time name the same second.
    const std::time_t now = std::time(nullptr);
    report.time = UtcText(now);
    report.unixTime = static_cast<long long>(now);
    report.host = SystemText::ToUtf8(SystemText::HostName());
    report.verdict = application.GetTestResult();
    for (Information* record : application.GetInformationList())
        if (record != nullptr)
            report.information.push_back(MakeRow(*record));
    for (Information* record : application.GetRequirementList())
    {
        if (record == nullptr)
            continue;
        report.requirements.push_back(MakeRow(*record));
        // Turns true with the first judged requirement and stays so; OverallVerdict relies on it.
        report.evaluated = report.evaluated || record->GetTestResult() != TestNotEvaluated;
    }
    // The records that set the verdict: every failed one, or else every one below recommended.
    for (const RecordRow& row : report.requirements)
        if (row.verdict == report.verdict && (row.verdict == TestFailed || row.verdict == TestBelowRecommended))
            report.deciding.push_back(row.name);
    report.results = ResultEntries(application);
    return report;
}

std::vector<Detection::ResultEntry> ResultEntries(Detection::IApplication& application)
{
    // A local vector is converted, so the application's own entries keep their encoding.
    std::vector<Detection::ResultEntry> entries = application.GetResultEntries();
    for (Detection::ResultEntry& entry : entries)
    {
        entry.key = SystemText::ToUtf8(entry.key);
        for (std::string& value : entry.values)
            value = SystemText::ToUtf8(value);
    }
    return entries;
}
}  // namespace DetectHost
