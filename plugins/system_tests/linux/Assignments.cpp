#include "Assignments.h"

#include "TextFiles.h"

#include <sstream>

namespace SystemTests::Linux
{
namespace
{
std::string Unquote(const std::string& raw)
{
    if (raw.size() < 2)
        return raw;
    const char quote = raw.front();
    if ((quote != '"' && quote != '\'') || raw.back() != quote)
        return raw;
    std::string value;
    for (std::size_t i = 1; i + 1 < raw.size(); ++i)
    {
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
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        line = Trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0)
            continue;
        fields[Trim(line.substr(0, equals))] = Unquote(Trim(line.substr(equals + 1)));
    }
    return fields;
}
}  // namespace SystemTests::Linux
