#include "Cgroups.h"

#include "CgroupText.h"
#include "CpuList.h"
#include "Handover.h"
#include "common/linux/TextFiles.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace SystemTests::Linux
{
using PluginCommon::Linux::LeavesItsFolder;
using PluginCommon::Linux::ReadFirstLine;
using PluginCommon::Linux::ReadTextFile;
using PluginCommon::Linux::SmallTextLimit;

namespace
{
std::vector<CgroupMount> ReadMounts(const std::string& root)
{
    // Preferred because only this table tells which folder of the hierarchy is mounted, and
    // FoldersUp needs that to shorten the path.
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
    // The prefix is removed only at a folder boundary. With "/docker/a" mounted, "/docker/a/b"
    // becomes "/b", but "/docker/ab" is left whole.
    if (mount.root != "/" && path.compare(0, mount.root.size(), mount.root) == 0
        && (path.size() == mount.root.size() || path[mount.root.size()] == '/'))
        path = path.substr(mount.root.size());
    // Turns the root group "/" into an empty path, so that the mount point is listed once.
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    std::vector<std::string> folders;
    // For path "/a/b" this lists the mount point + "/a/b", then + "/a", then the mount point
    // alone, which ends the loop.
    for (;;)
    {
        folders.push_back(root + mount.mountPoint + path);
        if (path.empty())
            return folders;
        path = path.substr(0, path.rfind('/'));
    }
}

// Compares whole words, so "cpu" is not found in "cpuset memory".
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

// The tightest of the limits the levels set; 0 when none sets one, nothing when none could be
// read. read answers nothing for an unreadable level, 0 for a level without a limit.
template <class Value>
std::optional<Value> Tightest(const std::vector<std::string>& folders,
                              const std::function<std::optional<Value>(const std::string&)>& read)
{
    std::optional<Value> tightest;
    for (const std::string& folder : folders)
    {
        const std::optional<Value> limit = read(folder);
        if (!limit)
            continue;
        // A 0 is looser than any other figure: levels of 0, 2000 and 500 give 500. It is still
        // kept when nothing better is known, which tells "no limit" from "unreadable".
        if (!tightest || (*limit != 0 && (*tightest == 0 || *limit < *tightest)))
            tightest = limit;
    }
    return tightest;
}
}  // namespace

// Where the process's group of one controller lives: the folders below root from the group
// itself up to the mount point of its hierarchy, nearest first.
struct CgroupView::Place
{
    bool unified = false;
    bool noPrefix = false;  ///< v1 files without the controller's prefix ("cpus")
    std::vector<std::string> folders;
};

CgroupView::CgroupView(const std::string& root) : m_root(root)
{
    const std::optional<std::string> text = ReadTextFile(root + "/proc/self/cgroup", nullptr, SmallTextLimit);
    if (text)
        m_groups = ParseProcCgroup(*text);
    else
        m_cpusetPath = ReadFirstLine(root + "/proc/self/cpuset");  // old kernels tell only the cpuset
    if (!m_groups.empty() || m_cpusetPath)
        m_mounts = ReadMounts(root);
    // Paths from the files are joined below the root: one that climbs out of its folder is
    // dropped, and the answers it would have given are unknown.
    const auto refuse = [&](const std::string& file, const std::string& path) {
        if (m_refused.empty())
            m_refused = root + file + " names a path with a \"..\" component: " + path;
    };
    m_groups.erase(std::remove_if(m_groups.begin(), m_groups.end(),
                                  [&](const CgroupMembership& group) {
                                      const bool leaves = LeavesItsFolder(group.path);
                                      if (leaves)
                                          refuse("/proc/self/cgroup", group.path);
                                      return leaves;
                                  }),
                   m_groups.end());
    if (m_cpusetPath && LeavesItsFolder(*m_cpusetPath))
    {
        refuse("/proc/self/cpuset", *m_cpusetPath);
        m_cpusetPath.reset();
    }
    m_mounts.erase(std::remove_if(m_mounts.begin(), m_mounts.end(),
                                  [&](const CgroupMount& mount) {
                                      const bool leaves = LeavesItsFolder(mount.mountPoint) || LeavesItsFolder(mount.root);
                                      if (leaves)
                                          refuse("/proc/self/mountinfo",
                                                 LeavesItsFolder(mount.mountPoint) ? mount.mountPoint : mount.root);
                                      return leaves;
                                  }),
                   m_mounts.end());
}

CgroupView::~CgroupView() = default;

namespace
{
// What the processor test left for the memory test of its run.
Handover<CgroupView> Left;
}  // namespace

void LeaveCgroupView(std::shared_ptr<const CgroupView> view)
{
    Left.Leave(std::move(view));
}

std::shared_ptr<const CgroupView> TakeCgroupView(const std::string& root)
{
    if (std::shared_ptr<const CgroupView> view = Left.Take(root))
        return view;
    return std::make_shared<const CgroupView>(root);
}

// v2 where the unified hierarchy's root lists the controller (hybrid hosts mount an empty one
// beside v1), else the v1 hierarchy that carries it, wherever it is mounted.
std::optional<CgroupView::Place> CgroupView::Find(const std::string& controller) const
{
    const auto unified = std::find_if(m_groups.begin(), m_groups.end(), [](const CgroupMembership& g) { return g.unified; });
    const auto v2 = std::find_if(m_mounts.begin(), m_mounts.end(), [](const CgroupMount& m) { return m.type == "cgroup2"; });
    // Without proc/self/cgroup, proc/self/cpuset still names the group: on a kernel whose
    // unified hierarchy carries the cpuset controller that is the group's path below its mount.
    const std::optional<std::string> unifiedPath = unified != m_groups.end() ? std::optional<std::string>(unified->path)
                                                   : controller == "cpuset" && m_groups.empty() ? m_cpusetPath
                                                                                                : std::nullopt;
    if (unifiedPath && v2 != m_mounts.end())
    {
        if (!m_unifiedControllers)
            m_unifiedControllers = ReadTextFile(m_root + v2->mountPoint + "/cgroup.controllers", nullptr, SmallTextLimit).value_or("");
        if (Lists(*m_unifiedControllers, controller))
            return Place{true, false, FoldersUp(m_root, *v2, *unifiedPath)};
    }

    std::optional<std::string> path = controller == "cpuset" ? m_cpusetPath : std::nullopt;
    for (const CgroupMembership& group : m_groups)
        if (!group.unified && group.controllers.count(controller) != 0)
            path = group.path;
    if (!path)
        return std::nullopt;
    for (const CgroupMount& mount : m_mounts)
    {
        const bool oldCpuset = mount.type == "cpuset" && controller == "cpuset";
        if (oldCpuset || (mount.type == "cgroup" && mount.options.count(controller) != 0))
            return Place{false, oldCpuset || mount.options.count("noprefix") != 0, FoldersUp(m_root, mount, *path)};
    }
    return std::nullopt;
}

std::optional<std::vector<unsigned int>> CgroupView::Cpuset(unsigned int cpuLimit) const
{
    const std::optional<Place> place = Find("cpuset");
    if (!place)
        return std::nullopt;
    const char* file = place->unified ? "/cpuset.cpus.effective" : place->noPrefix ? "/cpus" : "/cpuset.cpus";
    for (const std::string& folder : place->folders)
        if (const std::optional<std::string> list = ReadFirstLine(folder + file))
        {
            std::vector<unsigned int> cpus = ParseCpuList(*list, cpuLimit);
            if (!cpus.empty())
                return cpus;
        }
    return std::nullopt;
}

std::optional<unsigned int> CgroupView::CpuQuotaMillicores() const
{
    const std::optional<Place> place = Find("cpu");
    if (!place)
        return std::nullopt;
    const bool unified = place->unified;
    // A limit on a parent group also binds the groups below it, so every level counts: a group
    // with 2000 under a parent with 1000 gets 1000. The type is spelled out because it cannot be
    // deduced from a lambda.
    return Tightest<unsigned int>(place->folders, [unified](const std::string& folder) -> std::optional<unsigned int> {
        std::optional<CpuQuota> quota;
        if (unified)
        {
            if (const std::optional<std::string> max = ReadFirstLine(folder + "/cpu.max"))
                quota = ParseCpuMax(*max);
        }
        else if (const std::optional<std::string> us = ReadFirstLine(folder + "/cpu.cfs_quota_us"))
        {
            // A quota means nothing without its period, so a level that lacks either file is
            // skipped and not taken as unlimited.
            if (const std::optional<std::string> period = ReadFirstLine(folder + "/cpu.cfs_period_us"))
                quota = ParseCfsQuota(*us, *period);
        }
        if (!quota)
            return std::nullopt;
        // Translates "no limit" into the 0 that Tightest expects. Quota keeps real limits at 1 or
        // more, so the two cannot be confused.
        return quota->limited ? quota->millicores : 0u;
    });
}

std::optional<std::uint64_t> CgroupView::MemoryLimitBytes() const
{
    const std::optional<Place> place = Find("memory");
    if (!place)
        return std::nullopt;
    const char* file = place->unified ? "/memory.max" : "/memory.limit_in_bytes";
    return Tightest<std::uint64_t>(place->folders, [file](const std::string& folder) -> std::optional<std::uint64_t> {
        const std::optional<std::string> text = ReadFirstLine(folder + file);
        const std::optional<MemoryLimit> limit = text ? ParseMemoryLimit(*text) : std::nullopt;
        if (!limit)
            return std::nullopt;
        return limit->limited ? limit->bytes : 0u;
    });
}
}  // namespace SystemTests::Linux
