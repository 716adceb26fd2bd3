#include "MemInfoText.h"

#include "common/linux/TextFiles.h"

#include <map>

namespace SystemTests::Linux
{
using PluginCommon::Linux::ForEachLine;
using PluginCommon::Linux::ParseNumber;
using PluginCommon::Linux::TrimView;

namespace
{
// Every size of meminfo is in kB (KiB) whatever the unit says; a line without a unit is a page
// count and not a size.
std::map<std::string, std::uint64_t> ReadKiB(const std::string& text)
{
    std::map<std::string, std::uint64_t> sizes;
    ForEachLine(text, [&](std::string_view line) {
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            return;
        const std::string_view rest = TrimView(line.substr(colon + 1));
        const std::size_t blank = rest.find_first_of(" \t");
        if (blank == std::string_view::npos || TrimView(rest.substr(blank)) != "kB")
            return;
        if (const std::optional<std::uint64_t> value = ParseNumber(std::string(rest.substr(0, blank))))
            sizes[std::string(TrimView(line.substr(0, colon)))] = *value;
    });
    return sizes;
}

// Keeps a missing key apart from a size of 0, as on a machine without swap.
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
    // Rounds down: 16303428 KiB become 15921 MiB.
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
        // A sum that wraps around would read as a little memory; it is left unknown instead.
        if (free && buffers && cached && *buffers <= UINT64_MAX - *free && *cached <= UINT64_MAX - *free - *buffers)
            available = *free + *buffers + *cached;
    }
    info.availableMiB = ToMiB(available);
    info.swapTotalMiB = ToMiB(Find(sizes, "SwapTotal"));
    info.swapFreeMiB = ToMiB(Find(sizes, "SwapFree"));
    return info;
}
}  // namespace SystemTests::Linux
