#pragma once

#include "../CoreKinds.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace SystemTests::Linux
{
/// The machine's cores and packages from the sysfs sibling lists of the online processors.
struct Topology
{
    std::vector<std::vector<unsigned int>> cores;  ///< the online processors of each core
    std::optional<unsigned int> packages;          ///< none where the kernel lists no packages
};

/// Reads topology/core_cpus_list (else thread_siblings_list, else the thread_siblings mask) once
/// per core, unless smt/active says 0 (no core has two online threads: each processor is a core) and package_cpus_list (else core_siblings_list, else core_siblings) once per package:
/// a processor already seen in a list is not read again. The id files are not used: they read -1
/// or repeat across packages on some machines. Empty when an online processor has no thread
/// sibling list; the cores without packages where the kernel writes only the thread sibling
/// lists (old POWER kernels).
Topology ReadTopology(const std::string& cpuDirectory, const std::vector<unsigned int>& online);

/// The online processors where the kernel has no cpu/online list (kernels before 2.6.26): the
/// candidates (the processors /proc/cpuinfo lists, else the cpuN folders), less those whose
/// cpuN/online reads 0. A processor without that file (cpu0 mostly) cannot be taken offline.
std::vector<unsigned int> OnlineWithoutList(const std::string& cpuDirectory, std::vector<unsigned int> candidates);

/// The cpufreq figures, read once per policy (cpufreq/policyN and its related_cpus; kernels
/// without policy folders: cpuN/cpufreq, once per group of related processors).
struct Frequencies
{
    std::optional<std::uint64_t> highestMaxKHz;            ///< the highest cpuinfo_max_freq
    std::vector<std::optional<std::uint64_t>> baseKHz;     ///< base_frequency, by processor number
    std::vector<std::optional<std::uint64_t>> maxKHz;      ///< cpuinfo_max_freq, by processor number
};
Frequencies ReadFrequencies(const std::string& cpuDirectory, const std::vector<unsigned int>& online);

/// The kinds told by the hybrid PMU's processor lists (cpu_core, cpu_atom). Nothing unless each
/// kind has cores and every core is of one of them.
std::optional<CoreKinds> KindsByLists(const std::vector<std::vector<unsigned int>>& cores,
                                      const std::vector<unsigned int>& performance,
                                      const std::vector<unsigned int>& efficiency);
}  // namespace SystemTests::Linux
