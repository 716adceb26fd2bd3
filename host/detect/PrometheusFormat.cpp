#include "MachineFormats.h"

#include <set>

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
}  // namespace

bool IsDecimalNumber(const std::string& text)
{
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
