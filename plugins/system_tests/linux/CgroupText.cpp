/*
 * Turns the text of the kernel's control group files into plain values; it opens no file itself.
 * CgroupView reads the files, uses ParseProcCgroup and one of the two mount parsers to work out
 * the process's folders, then passes the limit files found there to ParseCpuMax, ParseCfsQuota or
 * ParseMemoryLimit. For a limit, an empty optional means unusable text, while a value with limited
 * false means no limit, and callers rely on that difference.
 */
#include "CgroupText.h"

#include "MountInfoText.h"
#include "common/linux/TextFiles.h"

#include <utility>
#include <vector>

namespace SystemTests::Linux
{
using PluginCommon::Linux::ForEachField;
using PluginCommon::Linux::ForEachLine;
using PluginCommon::Linux::ForEachWord;
using PluginCommon::Linux::ParseNumber;
using PluginCommon::Linux::Trim;
using PluginCommon::Linux::TrimView;

namespace
{
std::set<std::string> SplitCommas(std::string_view text)
{
    std::set<std::string> parts;
    while (!text.empty())
    {
        const std::size_t comma = text.find(',');
        // Empty parts are dropped, so "cpu,,cpuacct" gives two names. Without a comma, find
        // returns npos and substr takes the whole rest.
        if (comma != 0)
            parts.emplace(text.substr(0, comma));
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return parts;
}

// The fields are views into text, so they must not outlive the string it points to.
std::vector<std::string_view> SplitBlanks(std::string_view text)
{
    std::vector<std::string_view> fields;
    fields.reserve(12);  // a mount line has ten or so
    ForEachField(text, [](char c) { return c == ' ' || c == '\t'; },
                 [&](std::string_view field) { fields.push_back(field); });
    return fields;
}

bool IsCgroupType(std::string_view type)
{
    return type == "cgroup2" || type == "cgroup" || type == "cpuset";
}

std::optional<CpuQuota> Quota(std::uint64_t quota, std::uint64_t period)
{
    // A quota whose thousandfold wraps around is no figure at all, not a tiny share.
    if (period == 0 || quota > UINT64_MAX / 1000)
        return std::nullopt;
    CpuQuota limit;
    limit.limited = true;
    // Multiplying before dividing keeps the fraction: 150000 over 100000 gives 1500, where
    // dividing first would give 1000.
    const std::uint64_t millicores = quota * 1000 / period;
    // A share that rounds down to 0 becomes 1, because CgroupView::CpuQuotaMillicores reports 0
    // for a level without a limit. A quota of 50 over 100000 gives 0 and is kept as 1. Values too
    // large for 32 bits are capped.
    limit.millicores = static_cast<unsigned int>(millicores == 0 ? 1 : millicores > 0xffffffffu ? 0xffffffffu : millicores);
    return limit;
}
}  // namespace

std::vector<CgroupMembership> ParseProcCgroup(const std::string& text)
{
    std::vector<CgroupMembership> groups;
    ForEachLine(text, [&](std::string_view line) {
        const std::size_t first = line.find(':');
        // Only the first two colons separate fields, so a path may contain colons itself. A
        // missing first colon carries npos into second, and one test covers both cases.
        const std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
        if (second == std::string_view::npos)
            return;
        CgroupMembership group;
        const std::string_view id = line.substr(0, first);
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        // Both conditions are needed: a line such as "1:name=systemd:/x" ends up with no
        // controllers either, yet belongs to a v1 hierarchy.
        group.unified = id == "0" && controllers.empty();
        for (const std::string& controller : SplitCommas(controllers))
            if (controller.compare(0, 5, "name=") != 0)
                group.controllers.insert(controller);
        group.path = std::string(TrimView(line.substr(second + 1)));
        // The path is later appended to a mount point, so one that does not start with a slash is
        // left out.
        if (group.path.empty() || group.path[0] != '/')
            return;
        groups.push_back(std::move(group));
    });
    return groups;
}

std::vector<CgroupMount> ParseMountInfo(const std::string& text)
{
    std::vector<CgroupMount> mounts;
    // A container's table holds dozens of mounts, a few of them control groups: each line is
    // looked at in place.
    ForEachLine(text, [&](std::string_view line) {
        // id parent major:minor root mount-point options [optional fields...] - type source super-options
        const std::size_t separator = line.find(" - ");
        if (separator == std::string_view::npos)
            return;
        // Most mounts are not control groups: their type decides before the rest is split.
        const std::vector<std::string_view> after = SplitBlanks(line.substr(separator + 3));
        if (after.size() < 3 || !IsCgroupType(after[0]))
            return;
        const std::vector<std::string_view> before = SplitBlanks(line.substr(0, separator));
        if (before.size() < 6)
            return;
        CgroupMount mount;
        mount.type = std::string(after[0]);
        // Escapes are decoded only after the split, since a decoded blank inside a mount point
        // would otherwise cut the field in two.
        mount.mountPoint = UnescapeMountField(before[4]);
        mount.root = UnescapeMountField(before[3]);
        mount.options = SplitCommas(after[2]);
        mounts.push_back(mount);
    });
    return mounts;
}

std::vector<CgroupMount> ParseMounts(const std::string& text)
{
    std::vector<CgroupMount> mounts;
    ForEachLine(text, [&](std::string_view line) {
        // source mount-point type options dump pass
        const std::vector<std::string_view> fields = SplitBlanks(line);
        // The options at index 3 are the last field used, so four fields are enough. The root
        // keeps its default "/".
        if (fields.size() < 4 || !IsCgroupType(fields[2]))
            return;
        CgroupMount mount;
        mount.type = std::string(fields[2]);
        mount.mountPoint = UnescapeMountField(fields[1]);
        mount.options = SplitCommas(fields[3]);
        mounts.push_back(mount);
    });
    return mounts;
}

std::optional<CpuQuota> ParseCpuMax(const std::string& text)
{
    std::vector<std::string> fields;
    ForEachWord(text, [&](std::string_view field) {
        // Words after the second are ignored.
        if (fields.size() < 2)
            fields.emplace_back(field);
    });
    if (fields.empty())
        return std::nullopt;
    const std::string& quota = fields[0];
    // The kernel's default period, when only the quota is written.
    const std::string period = fields.size() > 1 ? fields[1] : "100000";
    const std::optional<std::uint64_t> periodValue = ParseNumber(period);
    // The period is checked before "max" is recognised, so "max 0" counts as malformed and not as
    // unlimited.
    if (!periodValue || *periodValue == 0)
        return std::nullopt;
    if (quota == "max")
        return CpuQuota{};
    const std::optional<std::uint64_t> quotaValue = ParseNumber(quota);
    if (!quotaValue)
        return std::nullopt;
    return Quota(*quotaValue, *periodValue);
}

std::optional<CpuQuota> ParseCfsQuota(const std::string& quota, const std::string& period)
{
    // Compared as text before any number is parsed, so an unlimited quota is accepted whatever the
    // period holds.
    if (Trim(quota) == "-1")
        return CpuQuota{};
    const std::optional<std::uint64_t> quotaValue = ParseNumber(quota);
    const std::optional<std::uint64_t> periodValue = ParseNumber(period);
    if (!quotaValue || !periodValue)
        return std::nullopt;
    return Quota(*quotaValue, *periodValue);
}

std::optional<MemoryLimit> ParseMemoryLimit(const std::string& text)
{
    const std::string value = Trim(text);
    // The word is handled before the number parse, whose failure below means malformed text, not
    // the absence of a limit.
    if (value == "max")
        return MemoryLimit{};
    const std::optional<std::uint64_t> bytes = ParseNumber(value);
    if (!bytes)
        return std::nullopt;
    // v1 writes "unlimited" as the largest page count in bytes (9223372036854771712 with 4 KiB
    // pages, less with larger ones): anything from 2^62 up is no limit on any machine.
    if (*bytes >= (std::uint64_t{1} << 62))
        return MemoryLimit{};
    return MemoryLimit{true, *bytes};
}
}  // namespace SystemTests::Linux
