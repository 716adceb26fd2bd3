#include "TextFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace SystemTests::Linux
{
std::optional<std::string> ReadTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return text.str();
}

std::optional<std::string> ReadFirstLine(const std::string& path)
{
    const std::optional<std::string> text = ReadTextFile(path);
    if (!text)
        return std::nullopt;
    const std::string line = Trim(text->substr(0, text->find('\n')));
    if (line.empty())
        return std::nullopt;
    return line;
}

std::optional<std::uint64_t> ReadNumber(const std::string& path, int base)
{
    const std::optional<std::string> line = ReadFirstLine(path);
    if (!line)
        return std::nullopt;
    return ParseNumber(*line, base);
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
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(path, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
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
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(trimmed.c_str(), &end, base);
    if (errno != 0 || end == trimmed.c_str() || *end != '\0')
        return std::nullopt;
    return static_cast<std::uint64_t>(value);
}
}  // namespace SystemTests::Linux
