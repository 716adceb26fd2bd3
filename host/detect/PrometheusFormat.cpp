/*
 * Writes the report as Prometheus text: three gauge families, for the overall verdict, the
 * requirement verdicts and the numeric results. Family writes the header lines that precede a
 * family's samples, PrometheusLabel escapes tags and keys, and IsDecimalNumber decides which
 * results can be samples at all.
 */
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

std::string FormatPrometheus(const ReportModel& report)
{
    std::string text;
    Family(text, "detectionapi_verdict",
           "Overall verdict of the detection: 0 passed, 1 failed, 2 below recommended, 3 not evaluated.");
    // The enum's number is the sample value, so the help text above must change together with
    // ReportVerdict.
    text += "detectionapi_verdict " + std::to_string(static_cast<int>(OverallVerdict(report))) + "\n";

    Family(text, "detectionapi_requirement_verdict",
           "Verdict of one requirement: 0 passed, 1 failed, 2 below recommended, 3 not evaluated.");
    // A series appears once; of two records with one tag the first is shown, as in the text.
    std::set<std::string> tags;
    for (const RecordRow& row : report.requirements)
    {
        if (tags.insert(row.tag).second)
            text += "detectionapi_requirement_verdict{tag=\"" + PrometheusLabel(row.tag) + "\"} " +
                    std::to_string(static_cast<int>(RowVerdict(row.verdict))) + "\n";
    }

    Family(text, "detectionapi_result", "A measured result whose text is a decimal number, by its key.");
    for (const Detection::ResultEntry& entry : report.results)
    {
        // A key with several values: one series per value, told apart by its index.
        for (std::size_t i = 0; i < entry.values.size(); ++i)
        {
            // Text that is not a number is skipped, but the index still counts it: the values "a"
            // and "5" give a single series with index="1".
            if (!IsDecimalNumber(entry.values[i]))
                continue;
            text += "detectionapi_result{key=\"" + PrometheusLabel(entry.key) + "\"";
            if (entry.values.size() > 1)
                text += ",index=\"" + std::to_string(i) + "\"";
            // The value goes out exactly as measured, with no conversion that could round it.
            text += "} " + entry.values[i] + "\n";
        }
    }
    return text;
}
}  // namespace DetectHost
