#include "common/linux/TextFiles.h"

#include "common/linux/Descriptor.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace PluginCommon::Linux
{
namespace
{
std::optional<std::string> Fail(std::string* failure, const std::string& path, const std::string& why)
{
    if (failure != nullptr)
        *failure = path + ": " + why;
    return std::nullopt;
}

struct DirectoryCloser
{
    void operator()(DIR* directory) const { closedir(directory); }
};
}  // namespace

std::optional<std::string> ReadTextFile(const std::string& path, std::string* failure, std::size_t limit)
{
    // One open, one fstat and a few reads: these files are small, and /proc files report a size
    // of 0. Opening without blocking keeps a FIFO from waiting for a writer, and without a
    // controlling terminal keeps a terminal in the file's place from becoming ours.
    const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.Get() < 0)
        return Fail(failure, path, std::strerror(errno));
    struct stat status{};
    if (fstat(file.Get(), &status) != 0)
        return Fail(failure, path, std::strerror(errno));
    if (!S_ISREG(status.st_mode))
        return Fail(failure, path, "not a regular file");
    // A regular file and a sysfs attribute (at most a page, all of it in the first read) are
    // complete after a short read; the generated texts of /proc are read to their end.
    const bool shortReadEnds = path.find("/proc/") == std::string::npos;
    std::string text;
    char buffer[8192];
    for (;;)
    {
        const ssize_t got = read(file.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Fail(failure, path, std::strerror(errno));
        if (static_cast<std::size_t>(got) > limit - text.size())
            return Fail(failure, path, "longer than " + std::to_string(limit) + " bytes");
        text.append(buffer, static_cast<std::size_t>(got));
        if (got == 0 || (shortReadEnds && static_cast<std::size_t>(got) < sizeof buffer))
            return text;
    }
}

std::optional<std::string> ReadFirstLine(const std::string& path, std::string* failure)
{
    const std::optional<std::string> text = ReadTextFile(path, failure, SmallTextLimit);
    if (!text)
        return std::nullopt;
    const std::string line = Trim(text->substr(0, text->find('\n')));
    if (line.empty())
        return Fail(failure, path, "empty");
    return line;
}

std::optional<std::uint64_t> ReadNumber(const std::string& path, int base, std::string* failure)
{
    const std::optional<std::string> line = ReadFirstLine(path, failure);
    if (!line)
        return std::nullopt;
    const std::optional<std::uint64_t> number = ParseNumber(*line, base);
    if (!number)
        Fail(failure, path, "not a number: " + *line);
    return number;
}

std::optional<std::string> LinkTargetName(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(path, error);
    if (error)
        return std::nullopt;
    const std::string name = target.filename().string();
    if (name.empty())
        return std::nullopt;
    return name;
}

std::vector<std::string> ListDirectory(const std::string& path)
{
    // readdir rather than a directory iterator, which adds an fstat and two fcntl calls to
    // every listing.
    std::vector<std::string> names;
    const std::unique_ptr<DIR, DirectoryCloser> directory(opendir(path.c_str()));
    if (!directory)
        return names;
    while (const dirent* entry = readdir(directory.get()))
    {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool LeavesItsFolder(std::string_view path)
{
    bool leaves = false;
    ForEachPart(path, '/', [&](std::string_view component) { return !(leaves = component == ".."); });
    return leaves;
}

std::string_view TrimView(std::string_view text)
{
    // A plain loop: find_first_not_of with a set looks each character up in the set.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string Trim(const std::string& text)
{
    return std::string(TrimView(text));
}

std::optional<std::uint64_t> ParseNumber(const std::string& text, int base)
{
    const std::string trimmed = Trim(text);
    // strtoull accepts a sign and wraps negative numbers around; a measured size never has one.
    if (trimmed.empty() || trimmed[0] == '-' || trimmed[0] == '+')
        return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(trimmed.c_str(), &end, base);
    if (errno != 0 || end == trimmed.c_str() || *end != '\0')
        return std::nullopt;
    return static_cast<std::uint64_t>(value);
}
}  // namespace PluginCommon::Linux
