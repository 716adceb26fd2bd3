#include "MemInfoText.h"

#include "TextFiles.h"

#include <map>
#include <sstream>

namespace SystemTests::Linux
{
namespace
{
// Every size of meminfo is in kB (KiB) whatever the unit says; a line without a unit is a page
// count and not a size.
std::map<std::string, std::uint64_t> ReadKiB(const std::string& text)
{
    std::map<std::string, std::uint64_t> sizes;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::istringstream fields(line.substr(colon + 1));
        std::string number;
        std::string unit;
        fields >> number >> unit;
        const std::optional<std::uint64_t> value = ParseNumber(number);
        if (value && unit == "kB")
            sizes[Trim(line.substr(0, colon))] = *value;
    }
    return sizes;
}

std::optional<std::uint64_t> Find(const std::map<std::string, std::uint64_t>& sizes, const char* key)
{
    const auto it = sizes.find(key);
    if (it == sizes.end())
        return std::nullopt;
    return it->second;
}

std::optional<std::uint64_t> ToMiB(std::optional<std::uint64_t> kib)
{
    if (!kib)
        return std::nullopt;
    return *kib / 1024;
}
}  // namespace

MemoryInfo ParseMemInfo(const std::string& text)
{
    const std::map<std::string, std::uint64_t> sizes = ReadKiB(text);
    MemoryInfo info;
    info.totalMiB = ToMiB(Find(sizes, "MemTotal"));
    std::optional<std::uint64_t> available = Find(sizes, "MemAvailable");
    if (!available)
    {
        const auto free = Find(sizes, "MemFree");
        const auto buffers = Find(sizes, "Buffers");
        const auto cached = Find(sizes, "Cached");
        if (free && buffers && cached)
            available = *free + *buffers + *cached;
    }
    info.availableMiB = ToMiB(available);
    info.swapTotalMiB = ToMiB(Find(sizes, "SwapTotal"));
    info.swapFreeMiB = ToMiB(Find(sizes, "SwapFree"));
    return info;
}
}  // namespace SystemTests::Linux
