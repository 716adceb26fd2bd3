#pragma once

#include <map>
#include <string>

namespace SystemTests::Linux
{
/// The KEY=value lines of an os-release or uevent file. A value may be quoted with " or '; in
/// double quotes a backslash takes the next character literally. Blank lines, "#" comments and
/// lines without "=" are skipped; a key given twice keeps its last value.
std::map<std::string, std::string> ParseAssignments(const std::string& text);
}  // namespace SystemTests::Linux
