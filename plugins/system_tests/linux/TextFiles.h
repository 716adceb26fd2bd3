#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading the small text files of /proc and /sys. Every reader answers "nothing" for a file that
// is missing, unreadable or not in the expected form, so a measurement simply leaves the value
// out instead of failing.
namespace SystemTests::Linux
{
// A reader that answers nothing says why in failure, when given: "<path>: <what went wrong>",
// e.g. "/proc/meminfo: No such file or directory".

/// The whole file, or nothing.
std::optional<std::string> ReadTextFile(const std::string& path, std::string* failure = nullptr);

/// The first line of the file without its line end and surrounding blanks; nothing when the
/// file is missing or that line is empty.
std::optional<std::string> ReadFirstLine(const std::string& path, std::string* failure = nullptr);

/// The first line parsed as an unsigned number in the given base (0: "0x" prefix means hex).
std::optional<std::uint64_t> ReadNumber(const std::string& path, int base = 10, std::string* failure = nullptr);

/// The last path component of what the symbolic link at path points to.
std::optional<std::string> LinkTargetName(const std::string& path);

/// The names in a directory, sorted; empty when it cannot be listed.
std::vector<std::string> ListDirectory(const std::string& path);

/// text without blanks (spaces, tabs, line ends) at either end.
std::string Trim(const std::string& text);

/// The same as a view into text, for parsers that look at many lines and keep few.
std::string_view TrimView(std::string_view text);

/// Calls line(view) for each line of text, without its line end. The parsers of the large
/// /proc texts (cpuinfo, meminfo, mountinfo) read them this way, without copying each line.
template <class Line>
void ForEachLine(std::string_view text, Line line)
{
    while (!text.empty())
    {
        const std::size_t end = text.find('\n');
        line(text.substr(0, end));
        if (end == std::string_view::npos)
            return;
        text.remove_prefix(end + 1);
    }
}

/// text parsed whole (blanks around it allowed) as an unsigned number in the given base.
std::optional<std::uint64_t> ParseNumber(const std::string& text, int base = 10);
}  // namespace SystemTests::Linux
