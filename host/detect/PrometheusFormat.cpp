#include "MachineFormats.h"

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace DetectHost
{
namespace
{
void Family(std::string& text, const char* name, const char* help)
{
    text += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " gauge\n";
}

// The series of every run, whether it succeeded or not.
std::string RunSeries(bool success, long long now, std::optional<long long> lastSuccess)
{
    std::string text;
    Family(text, "detectionapi_run_success", "1 when the last run of the detection made its report, 0 when it failed.");
    text += std::string("detectionapi_run_success ") + (success ? "1" : "0") + "\n";
    Family(text, "detectionapi_last_run_timestamp_seconds", "When the detection last ran, in Unix seconds.");
    text += "detectionapi_last_run_timestamp_seconds " + std::to_string(now) + "\n";
    if (lastSuccess)
    {
        Family(text, "detectionapi_last_success_timestamp_seconds",
               "When the detection last made its report, in Unix seconds.");
        text += "detectionapi_last_success_timestamp_seconds " + std::to_string(*lastSuccess) + "\n";
    }
    return text;
}

// A sample value of the exposition format: Go's float syntax, whole numbers without a point.
std::string SampleValue(double number)
{
    if (std::isnan(number))
        return "NaN";
    if (std::isinf(number))
        return number > 0 ? "+Inf" : "-Inf";
    return NumberText(number);
}

// The labels that say which record a series is of, and what its number counts.
std::string RecordLabels(const RecordRow& row)
{
    std::string labels = "tag=\"" + PrometheusLabel(row.tag) + "\"";
    if (!row.group.empty())
        labels += ",group=\"" + PrometheusLabel(row.group) + "\"";
    if (!row.unit.empty())
        labels += ",unit=\"" + PrometheusLabel(row.unit) + "\"";
    return labels;
}

// One family of the numbers the records tell, one series per tag (the first record of a tag, as
// the text shows it); a family no record has a number for is left out.
void NumberFamily(std::string& text, const char* name, const char* help, const std::vector<RecordRow>& rows,
                  std::optional<double> RecordRow::*number)
{
    std::string samples;
    std::set<std::string> tags;
    for (const RecordRow& row : rows)
        if (tags.insert(row.tag).second && row.*number)
            samples += std::string(name) + "{" + RecordLabels(row) + "} " + SampleValue(*(row.*number)) + "\n";
    if (samples.empty())
        return;
    Family(text, name, help);
    text += samples;
}

// The notes of the interpreters, as labels of a series that is always 1.
void NoteFamily(std::string& text, const ReportModel& report)
{
    std::string samples;
    std::set<std::string> tags;
    for (const auto* rows : {&report.information, &report.requirements})
        for (const RecordRow& row : *rows)
            if (tags.insert(row.tag).second && !row.note.empty())
                samples += "detectionapi_record_note{tag=\"" + PrometheusLabel(row.tag) + "\",note=\"" +
                           PrometheusLabel(row.note) + "\"} 1\n";
    if (samples.empty())
        return;
    Family(text, "detectionapi_record_note", "A record's note for the user, as its label; always 1.");
    text += samples;
}
}  // namespace

bool IsDecimalNumber(const std::string& text)
{
    // Digits are required before the point and, if there is a point, after it: "-1.5" passes,
    // while "-", ".5" and "5." do not.
    std::size_t at = text.compare(0, 1, "-") == 0 ? 1 : 0;
    const std::size_t digits = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        ++at;
    if (at == digits)
        return false;
    if (at < text.size() && text[at] == '.')
    {
        const std::size_t fraction = ++at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        if (at == fraction)
            return false;
    }
    return at == text.size();
}

std::string PrometheusLabel(const std::string& text)
{
    std::string escaped;
    for (const char c : text)
    {
        // The backslash needs its own escape, or a literal backslash followed by n would read as a
        // line break.
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '"')
            escaped += "\\\"";
        else if (c == '\n')
            escaped += "\\n";
        else
            escaped += c;
    }
    return escaped;
}


std::string FormatFailedRunPrometheus(long long now, std::optional<long long> lastSuccess)
{
    return RunSeries(false, now, lastSuccess);
}

std::optional<long long> LastSuccessOf(const std::string& metrics)
{
    static const std::string name = "detectionapi_last_success_timestamp_seconds ";
    std::size_t line = 0;
    while (line < metrics.size())
    {
        std::size_t end = metrics.find('\n', line);
        if (end == std::string::npos)
            end = metrics.size();
        if (metrics.compare(line, name.size(), name) == 0)
        {
            const std::string value = metrics.substr(line + name.size(), end - line - name.size());
            // Digits only, and few enough for a long long: anything else is not ours.
            if (value.empty() || value.size() > 18 || value.find_first_not_of("0123456789") != std::string::npos)
                return std::nullopt;
            return std::stoll(value);
        }
        line = end + 1;
    }
    return std::nullopt;
}

std::string FormatPrometheus(const ReportModel& report)
{
    std::string text = RunSeries(true, report.unixTime, report.unixTime);
    const std::string profile = "profile=\"" + PrometheusLabel(report.profile.value_or("")) + "\"";
    Family(text, "detectionapi_verdict",
           "Overall verdict of the detection: 0 passed, 1 failed, 2 below recommended, 3 not evaluated.");
    text += "detectionapi_verdict{" + profile + "} " + std::to_string(static_cast<int>(OverallVerdict(report))) + "\n";

    Family(text, "detectionapi_requirement_verdict",
           "Verdict of one requirement: 0 passed, 1 failed, 2 below recommended, 3 not evaluated.");
    // A series appears once; of two records with one tag the first is shown, as in the text.
    std::set<std::string> tags;
    for (const RecordRow& row : report.requirements)
    {
        if (tags.insert(row.tag).second)
            text += "detectionapi_requirement_verdict{tag=\"" + PrometheusLabel(row.tag) + "\"," + profile + "} " +
                    std::to_string(static_cast<int>(RowVerdict(row.verdict))) + "\n";
    }

    NumberFamily(text, "detectionapi_requirement_value", "The value a requirement judged, in its unit.",
                 report.requirements, &RecordRow::number);
    NumberFamily(text, "detectionapi_requirement_minimum", "The minimum level of a requirement, in its unit.",
                 report.requirements, &RecordRow::minimumNumber);
    NumberFamily(text, "detectionapi_requirement_recommended", "The recommended level of a requirement, in its unit.",
                 report.requirements, &RecordRow::recommendedNumber);
    NumberFamily(text, "detectionapi_information_value", "The value of an information record, in its unit.",
                 report.information, &RecordRow::number);
    NoteFamily(text, report);

    Family(text, "detectionapi_result", "A measured result whose text is a decimal number, by its key.");
    for (const Detection::ResultEntry& entry : report.results)
    {
        // A key with several values: one series per value, told apart by its index.
        for (std::size_t i = 0; i < entry.values.size(); ++i)
        {
            if (!IsDecimalNumber(entry.values[i]))
                continue;
            text += "detectionapi_result{key=\"" + PrometheusLabel(entry.key) + "\"";
            if (entry.values.size() > 1)
                text += ",index=\"" + std::to_string(i) + "\"";
            text += "} " + entry.values[i] + "\n";
        }
    }
    return text;
}
}  // namespace DetectHost
