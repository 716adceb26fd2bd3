/*
 * Reads JSON reports back and merges them into one Comparison. For each file LoadComparison reads
 * a bounded amount of text, ParseComparedReport parses it and ReadReport checks its structure
 * while filling a column; rows with new tags are then added to the table. The first failure ends
 * the load, with an error that begins with the file's name. Malformed content is reported through
 * return values, so each field's presence and type are tested before it is read, as nlohmann's
 * accessors throw otherwise.
 */
#include "Compare.h"

#include "MachineFormats.h"

#include "detectionapi/core/Utf8.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace DetectHost
{
namespace
{
using Json = nlohmann::json;

// A report of a few thousand records is well below a MiB; a bigger file is not one.
constexpr std::size_t ReportCap = 16u << 20;

bool VerdictOf(const Json& word, ETestResult& verdict)
{
    if (!word.is_string())
        return false;
    // Going through VerdictKeyword keeps the spelling in one place. An unknown word returns false
    // and leaves verdict untouched.
    const std::pair<ReportVerdict, ETestResult> verdicts[] = {{ReportVerdict::Passed, TestPassed},
                                                              {ReportVerdict::Failed, TestFailed},
                                                              {ReportVerdict::BelowRecommended, TestBelowRecommended},
                                                              {ReportVerdict::NotEvaluated, TestNotEvaluated}};
    for (const auto& [keyword, value] : verdicts)
    {
        if (word.get<std::string>() == VerdictKeyword(keyword))
        {
            verdict = value;
            return true;
        }
    }
    return false;
}

bool IsText(const Json& object, const char* key)
{
    return object.is_object() && object.contains(key) && object.at(key).is_string();
}

// Why the document is not a report, or empty when it is one.
std::string ReadReport(const Json& document, ComparedReport& report)
{
    if (!document.is_object() || !document.contains("schema"))
        return "not a detect report (no \"schema\")";
    const Json& schema = document.at("schema");
    // Only an integer counts: a schema written as 1.0 or "1" is refused, and dump shows it in the
    // message as it stood.
    if (!schema.is_number_integer() || schema.get<long long>() != ReportSchema)
        return "a report of schema " + schema.dump() + "; this detect reads schema " + std::to_string(ReportSchema);
    if (!document.contains("tool") || !IsText(document.at("tool"), "name") ||
        document.at("tool").at("name") != "detect")
        return "not a detect report (no \"tool\" named detect)";
    for (const char* key : {"host", "time"})
        if (!IsText(document, key))
            return std::string("not a detect report (no text \"") + key + "\")";
    if (!document.contains("profile") || !(document.at("profile").is_null() || document.at("profile").is_string()))
        return "not a detect report (\"profile\" is neither a text nor null)";
    if (!document.contains("verdict") || !VerdictOf(document.at("verdict"), report.verdict))
        return "not a detect report (no verdict)";
    if (!document.contains("requirements") || !document.at("requirements").is_array())
        return "not a detect report (no list \"requirements\")";
    report.host = Detection::ReplaceInvalidUtf8(document.at("host").get<std::string>());
    report.time = Detection::ReplaceInvalidUtf8(document.at("time").get<std::string>());
    if (document.at("profile").is_string())
        report.profile = Detection::ReplaceInvalidUtf8(document.at("profile").get<std::string>());
    for (const Json& row : document.at("requirements"))
    {
        ComparedCell cell;
        // A missing verdict is passed on as a null value, which VerdictOf refuses because it is no
        // string. One bad row refuses the whole report.
        if (!IsText(row, "tag") || !IsText(row, "name") || !IsText(row, "value") ||
            !VerdictOf(row.contains("verdict") ? row.at("verdict") : Json(), cell.verdict))
            return "not a detect report (a requirement without tag, name, value or verdict)";
        // A value "16" with the unit "GiB" becomes "16 GiB"; an empty unit adds no trailing blank.
        cell.value = Detection::ReplaceInvalidUtf8(row.at("value").get<std::string>());
        // As the report shows it: with the unit the record gives, where it gives one.
        if (IsText(row, "unit") && !row.at("unit").get<std::string>().empty())
            cell.value += " " + Detection::ReplaceInvalidUtf8(row.at("unit").get<std::string>());
        const std::string tag = Detection::ReplaceInvalidUtf8(row.at("tag").get<std::string>());
        // emplace does not overwrite, so the first record of a tag wins, and rows and cells end up
        // with the same tags.
        if (report.cells.emplace(tag, cell).second)
            report.rows.push_back({tag, Detection::ReplaceInvalidUtf8(row.at("name").get<std::string>())});
    }
    return std::string();
}

bool ReadBounded(const std::string& file, std::string& text, std::string& reason)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status))
    {
        reason = "no such file";
        return false;
    }
    // Tested before opening, since opening a pipe could block. status follows links, so a link to
    // a regular file is accepted.
    if (!std::filesystem::is_regular_file(status))
    {
        reason = "not a regular file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        reason = "cannot be read";
        return false;
    }
    // The one byte above the cap tells a file of exactly 16777216 bytes, which is accepted, from a
    // larger one without reading the rest. A shorter file sets failbit as well, so gcount gives
    // the length and the stream's state is not asked.
    text.assign(ReportCap + 1, '\0');
    in.read(&text[0], static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > ReportCap)
    {
        reason = "larger than any report (" + std::to_string(ReportCap >> 20) + " MiB)";
        return false;
    }
    return true;
}
}  // namespace

bool ParseComparedReport(const std::string& file, const std::string& text, ComparedReport& report, std::string& error)
{
    report = ComparedReport();
    report.file = file;
    // With exceptions turned off, bad JSON comes back as a discarded value instead of a throw.
    const Json document = Json::parse(text, nullptr, false);
    const std::string reason = document.is_discarded() ? "not JSON" : ReadReport(document, report);
    if (reason.empty())
        return true;
    error = file + ": " + reason;
    return false;
}

bool LoadComparison(const std::vector<std::string>& files, Comparison& comparison, std::string& error)
{
    // On a false return the table may already hold the reports read before the failing one.
    comparison = Comparison();
    for (const std::string& file : files)
    {
        std::string text;
        std::string reason;
        if (!ReadBounded(file, text, reason))
        {
            // ReadBounded gives the bare reason, so the name is added here; ParseComparedReport
            // adds it itself.
            error = file + ": " + reason;
            return false;
        }
        ComparedReport report;
        if (!ParseComparedReport(file, text, report, error))
            return false;
        // The rows in the order the reports give them; the names the first report gives.
        for (const ComparedRequirement& row : report.rows)
        {
            // Reports with the tags A, B and then B, C give the rows A, B, C: B keeps the first
            // report's name, and C brings that of the second.
            bool known = false;
            for (const ComparedRequirement& requirement : comparison.requirements)
                known = known || requirement.tag == row.tag;
            if (!known)
                comparison.requirements.push_back(row);
        }
        // The move has to come after the loop above, which still reads report.rows.
        comparison.reports.push_back(std::move(report));
    }
    return true;
}
}  // namespace DetectHost
