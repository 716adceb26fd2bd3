#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading the small text files of /proc and /sys. Every reader answers "nothing" for a file that
// is missing, unreadable or not in the expected form, so a measurement simply leaves the value
// out instead of failing.
namespace PluginCommon::Linux
{
// A reader that answers nothing says why in failure, when given: "<path>: <what went wrong>",
// e.g. "/proc/meminfo: No such file or directory".

/// The most a reader takes of a large text (cpuinfo, mountinfo, pci.ids) and of an attribute file.
constexpr std::size_t LargeTextLimit = 16u << 20;
constexpr std::size_t SmallTextLimit = 64u << 10;

/// The whole file, or nothing. Only a regular file is read (the kernel's /proc and /sys files
/// are regular), opened without blocking, so a FIFO or a device in its place is refused at once;
/// a file longer than limit bytes is refused too, never cut short.
std::optional<std::string> ReadTextFile(const std::string& path, std::string* failure = nullptr,
                                        std::size_t limit = LargeTextLimit);

/// The first line of the file without its line end and surrounding blanks; nothing when the
/// file is missing or that line is empty. The file is read as ReadTextFile reads it, up to
/// SmallTextLimit.
std::optional<std::string> ReadFirstLine(const std::string& path, std::string* failure = nullptr);

/// The first line parsed as an unsigned number in the given base (0: "0x" prefix means hex).
std::optional<std::uint64_t> ReadNumber(const std::string& path, int base = 10, std::string* failure = nullptr);

/// The last path component of what the symbolic link at path points to.
std::optional<std::string> LinkTargetName(const std::string& path);

/// The names in a directory, sorted; empty when it cannot be listed.
std::vector<std::string> ListDirectory(const std::string& path);

/// Whether path has a ".." component. A path read from a file (a group's path, a mount point)
/// that has one could lead a reader out of the root or out of the file system it belongs to.
bool LeavesItsFolder(std::string_view path);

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

/// Calls part(view) for each piece of text between separators, as reading it with
/// std::getline(stream, piece, separator) would give them (no piece after a final separator),
/// until part answers false. Parsers of the short lists in /proc and /sys use it instead of a
/// string stream, which costs more to build than the whole parse.
template <class Part>
void ForEachPart(std::string_view text, char separator, Part part)
{
    while (!text.empty())
    {
        const std::size_t end = text.find(separator);
        if (!part(text.substr(0, end)) || end == std::string_view::npos)
            return;
        text.remove_prefix(end + 1);
    }
}

/// Calls field(view) for each run of characters for which blank(character) is false.
template <class Blank, class Field>
void ForEachField(std::string_view text, Blank blank, Field field)
{
    // A plain loop: find_first_of with a set of blanks calls memchr for every character.
    std::size_t i = 0;
    while (i < text.size())
    {
        while (i < text.size() && blank(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !blank(text[i]))
            ++i;
        if (i > start)
            field(text.substr(start, i - start));
    }
}

/// Calls word(view) for each run of characters other than blanks (spaces, tabs, line ends), as
/// reading text word by word with operator>> gives them.
template <class Word>
void ForEachWord(std::string_view text, Word word)
{
    ForEachField(text, [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }, word);
}

/// text parsed whole (blanks around it allowed) as an unsigned number in the given base.
std::optional<std::uint64_t> ParseNumber(const std::string& text, int base = 10);
}  // namespace PluginCommon::Linux
