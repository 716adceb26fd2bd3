#include "MachineFormats.h"

#include <nlohmann/json.hpp>

#include <unordered_map>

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

// The results as one object, keys in their order. The ordered object's operator[] looks each
// key up among those before it, which makes 100,000 keys take minutes: the pairs are appended
// to its list directly, with an index of the keys for a key met twice (two stored keys may read
// alike once converted to UTF-8; the later value stands, as with operator[]).
Json ResultsObject(const std::vector<Detection::ResultEntry>& entries)
{
    Json results = Json::object();
    auto& list = static_cast<Json::object_t::Container&>(results.get_ref<Json::object_t&>());
    list.reserve(entries.size());
    std::unordered_map<std::string, std::size_t> positions;
    positions.reserve(entries.size());
    for (const Detection::ResultEntry& entry : entries)
    {
        Json value = entry.values.size() == 1 ? Json(entry.values.front()) : Json(entry.values);
        const auto [at, fresh] = positions.emplace(entry.key, list.size());
        if (fresh)
            list.emplace_back(entry.key, std::move(value));
        else
            list[at->second].second = std::move(value);
    }
    return results;
}
}  // namespace

std::string FormatJson(const ReportModel& report)
{
    Json results = ResultsObject(report.results);
    Json information = Json::array();
    for (const RecordRow& row : report.information)
        information.push_back(Row(row, false));
    Json requirements = Json::array();
    for (const RecordRow& row : report.requirements)
        requirements.push_back(Row(row, true));

    const Json document = {{"schema", 1},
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
