#include "MachineFormats.h"

#include "detectionapi/core/Utf8.h"

namespace DetectHost
{
std::string CsvField(const std::string& text)
{
    std::string field = Detection::ReplaceInvalidUtf8(text);
    // A spreadsheet runs a cell that starts so as a formula (and a tab or a carriage return
    // hides such a start); the apostrophe makes it text.
    if (!field.empty() && std::string("=+-@\t\r").find(field.front()) != std::string::npos)
        field.insert(field.begin(), '\'');
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (const char c : field)
    {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string CsvLine(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i == 0 ? "" : ",") + CsvField(fields[i]);
    return line + "\r\n";
}

std::string FormatCsv(const ReportModel& report)
{
    std::string text = CsvLine({"section", "tag", "name", "value", "minimum", "recommended", "verdict", "description"});
    for (const RecordRow& row : report.information)
        text += CsvLine({"information", row.tag, row.name, row.value, "", "", "", row.description});
    for (const RecordRow& row : report.requirements)
        text += CsvLine({"requirement", row.tag, row.name, row.value, row.minimum.value_or(""),
                         row.recommended.value_or(""), VerdictKeyword(RowVerdict(row.verdict)), row.description});
    return text;
}
}  // namespace DetectHost
