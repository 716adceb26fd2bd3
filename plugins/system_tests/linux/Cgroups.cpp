#include "Cgroups.h"

#include "CgroupText.h"
#include "CpuList.h"
#include "TextFiles.h"

#include <algorithm>
#include <functional>

namespace SystemTests::Linux
{
namespace
{
// Where the process's group of one controller lives: the folders below root from the group
// itself up to the mount point of its hierarchy, nearest first.
struct ControllerPlace
{
    bool unified = false;
    bool noPrefix = false;  ///< v1 files without the controller's prefix ("cpus")
    std::vector<std::string> folders;
};

std::vector<CgroupMount> ReadMounts(const std::string& root)
{
    if (const std::optional<std::string> info = ReadTextFile(root + "/proc/self/mountinfo"))
        return ParseMountInfo(*info);
    if (const std::optional<std::string> mounts = ReadTextFile(root + "/proc/mounts"))
        return ParseMounts(*mounts);
    return {};
}

// The folders from mountPoint + the group's path (less the folder mounted there) up to the mount
// point.
std::vector<std::string> FoldersUp(const std::string& root, const CgroupMount& mount, std::string path)
{
    if (mount.root != "/" && path.compare(0, mount.root.size(), mount.root) == 0
        && (path.size() == mount.root.size() || path[mount.root.size()] == '/'))
        path = path.substr(mount.root.size());
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    std::vector<std::string> folders;
    for (;;)
    {
        folders.push_back(root + mount.mountPoint + path);
        if (path.empty())
            return folders;
        path = path.substr(0, path.rfind('/'));
    }
}

bool Lists(const std::string& text, const std::string& word)
{
    std::size_t start = 0;
    while (start < text.size())
    {
        const std::size_t end = std::min(text.find_first_of(" \t\n", start), text.size());
        if (text.compare(start, end - start, word) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// v2 where the unified hierarchy's root lists the controller (hybrid hosts mount an empty one
// beside v1), else the v1 hierarchy that carries it, wherever it is mounted.
std::optional<ControllerPlace> FindController(const std::string& root, const std::string& controller)
{
    const std::optional<std::string> text = ReadTextFile(root + "/proc/self/cgroup");
    const std::vector<CgroupMembership> groups = text ? ParseProcCgroup(*text) : std::vector<CgroupMembership>{};
    // Old kernels tell only the cpuset, in a file of its own.
    std::optional<std::string> cpusetPath;
    if (!text && controller == "cpuset")
        cpusetPath = ReadFirstLine(root + "/proc/self/cpuset");
    if (groups.empty() && !cpusetPath)
        return std::nullopt;
    const std::vector<CgroupMount> mounts = ReadMounts(root);

    const auto unified = std::find_if(groups.begin(), groups.end(), [](const CgroupMembership& g) { return g.unified; });
    if (unified != groups.end())
        for (const CgroupMount& mount : mounts)
            if (mount.type == "cgroup2"
                && Lists(ReadTextFile(root + mount.mountPoint + "/cgroup.controllers").value_or(""), controller))
                return ControllerPlace{true, false, FoldersUp(root, mount, unified->path)};

    std::optional<std::string> path = cpusetPath;
    for (const CgroupMembership& group : groups)
        if (!group.unified && group.controllers.count(controller) != 0)
            path = group.path;
    if (!path)
        return std::nullopt;
    for (const CgroupMount& mount : mounts)
    {
        const bool oldCpuset = mount.type == "cpuset" && controller == "cpuset";
        if (oldCpuset || (mount.type == "cgroup" && mount.options.count(controller) != 0))
            return ControllerPlace{false, oldCpuset || mount.options.count("noprefix") != 0,
                                   FoldersUp(root, mount, *path)};
    }
    return std::nullopt;
}

// The tightest of the limits the levels set; 0 when none sets one, nothing when none could be
// read. read answers nothing for an unreadable level, 0 for a level without a limit.
template <class Value>
std::optional<Value> Tightest(const ControllerPlace& place, const std::function<std::optional<Value>(const std::string&)>& read)
{
    std::optional<Value> tightest;
    for (const std::string& folder : place.folders)
    {
        const std::optional<Value> limit = read(folder);
        if (!limit)
            continue;
        if (!tightest || (*limit != 0 && (*tightest == 0 || *limit < *tightest)))
            tightest = limit;
    }
    return tightest;
}
}  // namespace

std::optional<std::vector<unsigned int>> ReadCgroupCpuset(const std::string& root)
{
    const std::optional<ControllerPlace> place = FindController(root, "cpuset");
    if (!place)
        return std::nullopt;
    const char* file = place->unified ? "/cpuset.cpus.effective" : place->noPrefix ? "/cpus" : "/cpuset.cpus";
    for (const std::string& folder : place->folders)
        if (const std::optional<std::string> list = ReadFirstLine(folder + file))
        {
            std::vector<unsigned int> cpus = ParseCpuList(*list);
            if (!cpus.empty())
                return cpus;
        }
    return std::nullopt;
}

std::optional<unsigned int> ReadCgroupCpuQuota(const std::string& root)
{
    const std::optional<ControllerPlace> place = FindController(root, "cpu");
    if (!place)
        return std::nullopt;
    const bool unified = place->unified;
    return Tightest<unsigned int>(*place, [unified](const std::string& folder) -> std::optional<unsigned int> {
        std::optional<CpuQuota> quota;
        if (unified)
        {
            if (const std::optional<std::string> max = ReadFirstLine(folder + "/cpu.max"))
                quota = ParseCpuMax(*max);
        }
        else if (const std::optional<std::string> us = ReadFirstLine(folder + "/cpu.cfs_quota_us"))
        {
            if (const std::optional<std::string> period = ReadFirstLine(folder + "/cpu.cfs_period_us"))
                quota = ParseCfsQuota(*us, *period);
        }
        if (!quota)
            return std::nullopt;
        return quota->limited ? quota->millicores : 0u;
    });
}

std::optional<std::uint64_t> ReadCgroupMemoryLimit(const std::string& root)
{
    const std::optional<ControllerPlace> place = FindController(root, "memory");
    if (!place)
        return std::nullopt;
    const char* file = place->unified ? "/memory.max" : "/memory.limit_in_bytes";
    return Tightest<std::uint64_t>(*place, [file](const std::string& folder) -> std::optional<std::uint64_t> {
        const std::optional<std::string> text = ReadFirstLine(folder + file);
        const std::optional<MemoryLimit> limit = text ? ParseMemoryLimit(*text) : std::nullopt;
        if (!limit)
            return std::nullopt;
        return limit->limited ? limit->bytes : 0u;
    });
}
}  // namespace SystemTests::Linux
