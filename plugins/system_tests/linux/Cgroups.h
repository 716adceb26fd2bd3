#pragma once

#include "CgroupText.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the control groups of this process (proc/self below root) allow it: the processors of its
// cpuset, its CPU bandwidth and its memory. Each answer is nothing when the files that would
// tell cannot be read.
namespace SystemTests::Linux
{
/// Where the process's groups are (proc/self/cgroup, else the old proc/self/cpuset) and where
/// their hierarchies are mounted (proc/self/mountinfo, else proc/mounts), read once.
class CgroupView
{
public:
    explicit CgroupView(const std::string& root);
    ~CgroupView();
    CgroupView(const CgroupView&) = delete;
    CgroupView& operator=(const CgroupView&) = delete;

    /// The processors of the process's cpuset: v2 cpuset.cpus.effective, else the v1
    /// cpuset.cpus (or "cpus" of the old cpuset file system), read at the process's group or,
    /// where the group has none, the nearest ancestor that has one.
    /// A list naming a processor of cpuLimit or more (KernelCpuLimit) is not believed.
    std::optional<std::vector<unsigned int>> Cpuset(unsigned int cpuLimit) const;

    /// The tightest CPU bandwidth limit along the group's path up to the hierarchy's root, in
    /// thousandths of a processor: 0 when no level sets one; nothing when no level could be read.
    std::optional<unsigned int> CpuQuotaMillicores() const;

    /// The tightest memory limit along the path, in bytes: 0 when no level sets one; nothing when
    /// no level could be read.
    std::optional<std::uint64_t> MemoryLimitBytes() const;

    /// Why a path the files named was refused (a ".." component): the limits it would have
    /// told are unknown, not absent. Empty when none was.
    const std::string& Refused() const { return m_refused; }

    /// The root the files were read below.
    const std::string& Root() const { return m_root; }

private:
    struct Place;
    std::optional<Place> Find(const std::string& controller) const;

    std::string m_root;
    std::vector<CgroupMembership> m_groups;
    std::optional<std::string> m_cpusetPath;
    std::vector<CgroupMount> m_mounts;
    mutable std::optional<std::string> m_unifiedControllers;  ///< cgroup.controllers of the v2 root
    std::string m_refused;
};
/// The processor test and the memory test of one run both need the view. The processor test
/// leaves the view it read; the memory test, which depends on it and so runs after it in every
/// run, takes it (nothing stays left after that), so that proc/self/cgroup, mountinfo and
/// cgroup.controllers are read once per run. A parsed view is no result to store in the result
/// database, where every host's listing would show it.
void LeaveCgroupView(std::shared_ptr<const CgroupView> view);

/// The view left below root, taken; else one read now.
std::shared_ptr<const CgroupView> TakeCgroupView(const std::string& root);
}  // namespace SystemTests::Linux
