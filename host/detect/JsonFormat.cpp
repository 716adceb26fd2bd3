#include "MachineFormats.h"

#include <nlohmann/json.hpp>

namespace DetectHost
{
namespace
{
using Json = nlohmann::ordered_json;

Json OrNull(const std::optional<std::string>& text)
{
    return text ? Json(*text) : Json(nullptr);
}

Json Row(const RecordRow& row, bool requirement)
{
    Json object = {{"tag", row.tag}, {"name", row.name}, {"description", row.description}, {"value", row.value}};
    if (requirement)
    {
        object["minimum"] = OrNull(row.minimum);
        object["recommended"] = OrNull(row.recommended);
        object["verdict"] = VerdictKeyword(RowVerdict(row.verdict));
    }
    return object;
}
}  // namespace

std::string FormatJson(const ReportModel& report)
{
    Json results = Json::object();
    for (const Detection::ResultEntry& entry : report.results)
        results[entry.key] = entry.values.size() == 1 ? Json(entry.values.front()) : Json(entry.values);
    Json information = Json::array();
    for (const RecordRow& row : report.information)
        information.push_back(Row(row, false));
    Json requirements = Json::array();
    for (const RecordRow& row : report.requirements)
        requirements.push_back(Row(row, true));

    const Json document = {{"schema", ReportSchema},
                           {"tool", {{"name", "detect"}, {"version", report.toolVersion}}},
                           {"profile", OrNull(report.profile)},
                           {"time", report.time},
                           {"host", report.host},
                           {"verdict", VerdictKeyword(OverallVerdict(report))},
                           {"results", results},
                           {"information", information},
                           {"requirements", requirements}};
    // Every text is UTF-8 by now (the model converts what the system gave); replacing is the
    // last guard, so the document is always valid JSON.
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}
}  // namespace DetectHost
