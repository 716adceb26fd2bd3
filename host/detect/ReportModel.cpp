#include "ReportModel.h"

#include "Localized.h"
#include "UtcTime.h"
#include "platform/SystemText.h"

#include "detectionapi/frontend/IApplication.h"
#include "detectionapi/interpretation/Information.h"
#include "detectionapi/interpretation/MinimumRecommendedRequirementFloat.h"
#include "detectionapi/interpretation/MinimumRecommendedRequirementInt.h"
#include "detectionapi/interpretation/MinimumRecommendedRequirementIntAlternate.h"
#include "detectionapi/interpretation/RequirementFloat.h"
#include "detectionapi/interpretation/RequirementInt.h"
#include "detectionapi/interpretation/RequirementIntAlternate.h"
#include "detectionapi/interpretation/RequirementOs.h"

#include <cstdio>
#include <ctime>

namespace DetectHost
{
namespace
{
std::string Number(long long value)
{
    return std::to_string(value);
}

std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string Version(const InformationOsDefinition& os)
{
    return std::to_string(os.major) + "." + std::to_string(os.minor);
}

// An amount with the unit the localization file gives for the record ("<Tag>Unit"), if any.
std::string WithUnit(const std::string& tag, const std::string& amount)
{
    const std::string unit = LocalizedOrEmpty(tag + "Unit");
    return unit.empty() ? amount : amount + " " + unit;
}

// "needs 8192 MiB, has 4096 MiB; 4096 MiB short": what the row lacks against the level it
// missed. The allowance an interpreter adds before judging counts towards what the machine has.
void AnswerAmount(RecordRow& row, long long value, long long tolerance)
{
    const long long target = row.verdict == TestFailed ? row.amount->minimum : row.amount->recommended;
    std::string has = WithUnit(row.tag, Number(value));
    if (tolerance != 0)
        has += " " + Localized("AnswerAllowance", {{"amount", WithUnit(row.tag, Number(tolerance))}});
    row.answer = Localized("AnswerShort", {{"need", WithUnit(row.tag, Number(target))},
                                           {"has", has},
                                           {"short", WithUnit(row.tag, Number(target - value - tolerance))}});
}

template <class Record>
void SetLevels(RecordRow& row, const Record& record)
{
    row.minimum = Number(static_cast<long long>(record.GetMinimumRequirement()));
    row.recommended = Number(static_cast<long long>(record.GetRecommendedRequirement()));
}

// Minimum and recommended levels and the answer, by what the record judges. Classes are checked
// most derived first; a record of a class not named here shows no levels.
void DescribeLevels(Information& record, RecordRow& row)
{
    const bool missed = row.verdict == TestFailed || row.verdict == TestBelowRecommended;
    if (auto* amount = dynamic_cast<MinimumRecommendedRequirementInt*>(&record))
    {
        SetLevels(row, *amount);
        row.amount =
            RecordRow::Amount{amount->GetValue(), amount->GetMinimumRequirement(), amount->GetRecommendedRequirement()};
        if (missed)
            AnswerAmount(row, amount->GetValue(), amount->GetTolerance());
    }
    else if (auto* shown = dynamic_cast<MinimumRecommendedRequirementIntAlternate*>(&record))
    {
        SetLevels(row, *shown);  // its value text says what is missing
    }
    else if (auto* fraction = dynamic_cast<MinimumRecommendedRequirementFloat*>(&record))
    {
        row.minimum = Number(fraction->GetMinimumRequirement());
        row.recommended = Number(fraction->GetRecommendedRequirement());
    }
    else if (auto* os = dynamic_cast<RequirementOs*>(&record))
    {
        const InformationOsDefinition required = os->GetRequirement();
        row.minimum = required.name + " " + Version(required);
        if (missed)
            row.answer = Localized("AnswerVersion", {{"need", *row.minimum}, {"has", Version(os->GetValue())}});
    }
    else if (auto* minimum = dynamic_cast<RequirementInt*>(&record))
    {
        row.minimum = Number(static_cast<long long>(minimum->GetRequirement()));
        if (missed)
            row.answer = Localized(
                "AnswerShort", {{"need", WithUnit(row.tag, *row.minimum)},
                                {"has", WithUnit(row.tag, Number(static_cast<long long>(minimum->GetValue())))},
                                {"short", WithUnit(row.tag, Number(static_cast<long long>(minimum->GetRequirement()) -
                                                                   minimum->GetValue()))}});
    }
    else if (auto* shownMinimum = dynamic_cast<RequirementIntAlternate*>(&record))
    {
        row.minimum = Number(static_cast<long long>(shownMinimum->GetRequirement()));
    }
    else if (auto* floatMinimum = dynamic_cast<RequirementFloat*>(&record))
    {
        row.minimum = Number(floatMinimum->GetRequirement());
    }
}

std::string UtcNow()
{
    return UtcText(std::time(nullptr));
}
}  // namespace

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
    DescribeLevels(record, row);
    return row;
}

ReportModel CollectReport(Detection::IApplication& application, const std::optional<std::string>& profile)
{
    ReportModel report;
    report.toolVersion = DETECT_VERSION;
    char version[32];
    std::snprintf(version, sizeof version, "%.1f", static_cast<double>(application.Version()));
    report.libraryVersion = std::string(application.Name()) + " " + version;
    report.profile = profile;
    report.time = UtcNow();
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
        report.evaluated = report.evaluated || record->GetTestResult() != TestNotEvaluated;
    }
    // The records that set the verdict: every failed one, or else every one below recommended.
    for (const RecordRow& row : report.requirements)
        if (row.verdict == report.verdict && (row.verdict == TestFailed || row.verdict == TestBelowRecommended))
            report.deciding.push_back(row.name);
    for (Detection::ResultEntry entry : application.GetResultEntries())
    {
        entry.key = SystemText::ToUtf8(entry.key);
        for (std::string& value : entry.values)
            value = SystemText::ToUtf8(value);
        report.results.push_back(std::move(entry));
    }
    return report;
}
}  // namespace DetectHost
