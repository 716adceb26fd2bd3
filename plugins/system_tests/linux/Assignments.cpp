/*
 * Parses KEY=value text line by line into a map, trimming blanks around key and value before
 * Unquote strips a matching pair of quotes.
 */
#include "Assignments.h"

#include "common/linux/TextFiles.h"

namespace SystemTests::Linux
{
using PluginCommon::Linux::ForEachLine;
using PluginCommon::Linux::TrimView;

namespace
{
std::string Unquote(const std::string& raw)
{
    // A lone quote character is its own front and back, so without this length check it would pass
    // as a quoted value.
    if (raw.size() < 2)
        return raw;
    const char quote = raw.front();
    if ((quote != '"' && quote != '\'') || raw.back() != quote)
        return raw;
    std::string value;
    for (std::size_t i = 1; i + 1 < raw.size(); ++i)
    {
        // The bound keeps a backslash right before the closing quote as plain text. In "a\"b" the
        // inner quote is kept and the backslash dropped, while "a\" gives a\.
        if (quote == '"' && raw[i] == '\\' && i + 2 < raw.size())
            ++i;
        value += raw[i];
    }
    return value;
}
}  // namespace

std::map<std::string, std::string> ParseAssignments(const std::string& text)
{
    std::map<std::string, std::string> fields;
    ForEachLine(text, [&](std::string_view line) {
        line = TrimView(line);
        if (line.empty() || line[0] == '#')
            return;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || equals == 0)
            return;
        fields[std::string(TrimView(line.substr(0, equals)))] = Unquote(std::string(TrimView(line.substr(equals + 1))));
    });
    return fields;
}
}  // namespace SystemTests::Linux
