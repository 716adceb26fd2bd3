#include "MachineFormats.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>

namespace DetectHost
{
namespace
{
using Json = nlohmann::ordered_json;

// Members are appended to the object's own sequence, each key once: no lookup of the keys
// already there, so building stays linear in the number of members.
class Members
{
public:
    Members() : m_object(Json::object()) {}
    Members& Add(const char* key, Json value)
    {
        m_object.get_ref<Json::object_t&>().emplace_back(key, std::move(value));
        return *this;
    }
    Json Take() { return std::move(m_object); }

private:
    Json m_object;
};

Json OrNull(const std::optional<std::string>& text)
{
    return text ? Json(*text) : Json(nullptr);
}

Json TextOrNull(const std::string& text)
{
    return text.empty() ? Json(nullptr) : Json(text);
}

// A whole number as an integer ("8192", not "8192.0"); a number JSON cannot hold as null.
Json NumberOrNull(const std::optional<double>& number)
{
    if (!number || !std::isfinite(*number))
        return Json(nullptr);
    if (*number == std::floor(*number) && std::fabs(*number) < 9007199254740992.0)  // 2^53: exact
        return Json(static_cast<std::int64_t>(*number));
    return Json(*number);
}

Json Row(const RecordRow& row, bool requirement)
{
    Members object;
    object.Add("tag", row.tag)
        .Add("name", row.name)
        .Add("description", row.description)
        .Add("value", row.value)
        .Add("group", TextOrNull(row.group))
        .Add("unit", TextOrNull(row.unit))
        .Add("number", NumberOrNull(row.number));
    if (requirement)
    {
        object.Add("minimum", OrNull(row.minimum))
            .Add("recommended", OrNull(row.recommended))
            .Add("minimum_number", NumberOrNull(row.minimumNumber))
            .Add("recommended_number", NumberOrNull(row.recommendedNumber))
            .Add("verdict", VerdictKeyword(RowVerdict(row.verdict)));
    }
    object.Add("note", TextOrNull(row.note));
    return object.Take();
}
}  // namespace

std::string FormatJson(const ReportModel& report)
{
    // The database's keys are unique, so each is appended once.
    Members results;
    for (const Detection::ResultEntry& entry : report.results)
        results.Add(entry.key.c_str(), entry.values.size() == 1 ? Json(entry.values.front()) : Json(entry.values));
    Json information = Json::array();
    for (const RecordRow& row : report.information)
        information.push_back(Row(row, false));
    Json requirements = Json::array();
    for (const RecordRow& row : report.requirements)
        requirements.push_back(Row(row, true));

    Members document;
    document.Add("schema", ReportSchema)
        .Add("tool", Members().Add("name", "detect").Add("version", report.toolVersion).Take())
        .Add("profile", OrNull(report.profile))
        .Add("time", report.time)
        .Add("host", report.host)
        .Add("verdict", VerdictKeyword(OverallVerdict(report)))
        .Add("results", results.Take())
        .Add("information", std::move(information))
        .Add("requirements", std::move(requirements));
    // Every text is UTF-8 by now (the model converts what the system gave); replacing is the
    // last guard, so the document is always valid JSON.
    return document.Take().dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}
}  // namespace DetectHost
