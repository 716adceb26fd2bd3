/*
 * Reads small text files through a raw descriptor and parses what they hold. ReadNumber builds on
 * ReadFirstLine, which builds on ReadTextFile; the step that fails writes the reason, and the
 * callers above it pass the empty result on. Links and directories are read through
 * std::filesystem and give no reason.
 */
#include "TextFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace SystemTests::Linux
{
namespace
{
std::optional<std::string> Fail(std::string* failure, const std::string& path, const std::string& why)
{
    if (failure != nullptr)
        *failure = path + ": " + why;
    return std::nullopt;
}

// Closes the descriptor when it goes.
class Descriptor
{
public:
    // Takes ownership of fd. Copying is deleted because two owners would close the same descriptor
    // number twice.
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    int Get() const { return m_fd; }

private:
    int m_fd;
};
}  // namespace

std::optional<std::string> ReadTextFile(const std::string& path, std::string* failure)
{
    // One open and a few reads: these files are small, and /proc files report a size of 0.
    const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    // The reason is built from errno at once, before the destructor's close can change it.
    if (file.Get() < 0)
        return Fail(failure, path, std::strerror(errno));
    // A regular file and a sysfs attribute (at most a page, all of it in the first read) are
    // complete after a short read; the generated texts of /proc are read to their end.
    const bool shortReadEnds = path.find("/proc/") == std::string::npos;
    std::string text;
    char buffer[8192];
    for (;;)
    {
        const ssize_t got = read(file.Get(), buffer, sizeof buffer);
        // A signal interrupted the call before any data arrived, so repeating it loses nothing.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Fail(failure, path, std::strerror(errno));
        text.append(buffer, static_cast<std::size_t>(got));
        // A regular file of 10000 bytes arrives as 8192 and 1808, and the short second read ends
        // it. One of exactly 8192 bytes needs another read, which returns 0. Under /proc/ only
        // that 0 ends the loop.
        if (got == 0 || (shortReadEnds && static_cast<std::size_t>(got) < sizeof buffer))
            return text;
    }
}

std::optional<std::string> ReadFirstLine(const std::string& path, std::string* failure)
{
    const std::optional<std::string> text = ReadTextFile(path, failure);
    if (!text)
        return std::nullopt;
    // Without a line end, find gives npos and substr takes the whole text. A blank first line
    // counts as empty even when later lines hold text.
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
    // A target of "../../bus/pci" gives "pci"; one ending in a slash has no file name and gives
    // nothing.
    const std::string name = target.filename().string();
    if (name.empty())
        return std::nullopt;
    return name;
}

std::vector<std::string> ListDirectory(const std::string& path)
{
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(path, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error))
        names.push_back(it->path().filename().string());
    // Directory order is unspecified. The sort compares characters, so "cpu10" comes before
    // "cpu2".
    std::sort(names.begin(), names.end());
    return names;
}

// The result points into the caller's characters and must not outlive them.
std::string_view TrimView(std::string_view text)
{
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return std::string_view();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string Trim(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::optional<std::uint64_t> ParseNumber(const std::string& text, int base)
{
    const std::string trimmed = Trim(text);
    // strtoull accepts a sign and wraps negative numbers around; a measured size never has one.
    if (trimmed.empty() || trimmed[0] == '-' || trimmed[0] == '+')
        return std::nullopt;
    // strtoull sets errno on overflow but does not clear it on success, so a stale value would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(trimmed.c_str(), &end, base);
    // The whole text must be consumed: "12 kB" stops at the blank and is refused.
    if (errno != 0 || end == trimmed.c_str() || *end != '\0')
        return std::nullopt;
    return static_cast<std::uint64_t>(value);
}
}  // namespace SystemTests::Linux
