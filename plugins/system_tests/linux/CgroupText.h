#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The texts that tell where a process's control groups are and what they limit.
namespace SystemTests::Linux
{
/// One line of /proc/self/cgroup, "id:controllers:path": the unified (v2) hierarchy is
/// "0::/path", a v1 one names its controllers ("4:cpu,cpuacct:/path"; "name=systemd" is no
/// controller).
struct CgroupMembership
{
    bool unified = false;
    std::set<std::string> controllers;
    std::string path;
};

std::vector<CgroupMembership> ParseProcCgroup(const std::string& text);

/// A mounted control group hierarchy: the type ("cgroup2", "cgroup", or the old "cpuset" file
/// system), where it is mounted, the folder of the hierarchy mounted there ("/" unless a
/// container sees only its own part) and the mount options (a v1 mount names its controllers).
struct CgroupMount
{
    std::string type;
    std::string mountPoint;
    std::string root = "/";
    std::set<std::string> options;
};

/// The control group mounts of /proc/self/mountinfo ("36 25 0:31 / /sys/fs/cgroup/cpu rw - cgroup
/// cgroup rw,cpu"); other mounts are left out. Octal escapes ("\040" for a blank) are decoded.
std::vector<CgroupMount> ParseMountInfo(const std::string& text);

/// The same from /proc/mounts ("cgroup /sys/fs/cgroup/cpu cgroup rw,cpu 0 0"), which does not tell
/// the mounted folder: it is taken as "/".
std::vector<CgroupMount> ParseMounts(const std::string& text);

/// A CPU bandwidth limit in thousandths of a processor: 1000 * quota / period, at least 1.
struct CpuQuota
{
    bool limited = false;           ///< false: no limit ("max", -1)
    unsigned int millicores = 0;
};

/// v2 cpu.max: "max 100000" (no limit) or "<quota> <period>" in microseconds. Nothing when
/// malformed.
std::optional<CpuQuota> ParseCpuMax(const std::string& text);

/// v1 cpu.cfs_quota_us (-1: no limit) and cpu.cfs_period_us.
std::optional<CpuQuota> ParseCfsQuota(const std::string& quota, const std::string& period);

/// A memory limit in bytes: v2 memory.max ("max" is none) or v1 memory.limit_in_bytes, whose
/// "unlimited" is a number near 2^63 (the largest page count the kernel keeps, in bytes).
/// Nothing for no limit or a malformed text; limited is false for no limit.
struct MemoryLimit
{
    bool limited = false;
    std::uint64_t bytes = 0;
};
std::optional<MemoryLimit> ParseMemoryLimit(const std::string& text);
}  // namespace SystemTests::Linux
