#include "Topology.h"

#include "CpuList.h"
#include "common/linux/TextFiles.h"

#include <algorithm>
#include <set>

namespace SystemTests::Linux
{
using PluginCommon::Linux::ListDirectory;
using PluginCommon::Linux::ReadFirstLine;
using PluginCommon::Linux::ReadNumber;

namespace
{
// The three names one sibling list has had over the kernel's history, newest first; the last is
// a mask. The form that answers for the first processor is read for the others, so a machine
// does not try names that are sure to be missing once per processor.
class SiblingReader
{
public:
    SiblingReader(const char* list, const char* oldList, const char* mask) : m_names{list, oldList, mask} {}

    std::vector<unsigned int> Read(const std::string& topologyDirectory)
    {
        for (std::size_t tried = 0; tried < 3; ++tried)
        {
            const std::size_t form = (m_form + tried) % 3;
            if (const std::optional<std::string> text = ReadFirstLine(topologyDirectory + m_names[form]))
            {
                std::vector<unsigned int> cpus = form == 2 ? ParseCpuMask(*text) : ParseCpuList(*text);
                if (!cpus.empty())
                {
                    m_form = form;
                    return cpus;
                }
            }
        }
        return {};
    }

private:
    const char* m_names[3];
    std::size_t m_form = 0;
};

// Groups the online processors by the sibling list read for the first one of each group not
// seen yet; nothing when a processor has no list.
std::optional<std::vector<std::vector<unsigned int>>> Group(const std::string& cpuDirectory,
                                                            const std::vector<unsigned int>& online,
                                                            SiblingReader& reader)
{
    std::set<unsigned int> seen;
    std::vector<std::vector<unsigned int>> groups;
    for (const unsigned int cpu : online)
    {
        if (seen.count(cpu) != 0)
            continue;
        std::vector<unsigned int> members =
            Intersect(reader.Read(cpuDirectory + "/cpu" + std::to_string(cpu) + "/topology/"), online);
        if (members.empty())
            return std::nullopt;
        if (!std::binary_search(members.begin(), members.end(), cpu))
            members.insert(std::lower_bound(members.begin(), members.end(), cpu), cpu);
        seen.insert(members.begin(), members.end());
        groups.push_back(std::move(members));
    }
    return groups;
}

std::optional<std::uint64_t> ReadKHz(const std::string& path)
{
    const std::optional<std::uint64_t> khz = ReadNumber(path);
    if (!khz || *khz == 0)
        return std::nullopt;
    return khz;
}
}  // namespace

Topology ReadTopology(const std::string& cpuDirectory, const std::vector<unsigned int>& online)
{
    Topology topology;
    SiblingReader threads("core_cpus_list", "thread_siblings_list", "thread_siblings");
    SiblingReader packages("package_cpus_list", "core_siblings_list", "core_siblings");
    // smt/active is 0 when no core has two online threads: then every online processor is a
    // core of its own, which is what its sibling list would say, without a read per processor.
    std::optional<std::vector<std::vector<unsigned int>>> cores;
    if (ReadFirstLine(cpuDirectory + "/smt/active") == std::string("0"))
    {
        cores.emplace();
        for (const unsigned int cpu : online)
            cores->push_back({cpu});
    }
    else
        cores = Group(cpuDirectory, online, threads);
    if (!cores)
        return topology;
    topology.cores = *cores;
    if (const auto sockets = Group(cpuDirectory, online, packages))
        topology.packages = static_cast<unsigned int>(sockets->size());
    return topology;
}

std::vector<unsigned int> OnlineWithoutList(const std::string& cpuDirectory, std::vector<unsigned int> candidates)
{
    if (candidates.empty())
        for (const std::string& name : ListDirectory(cpuDirectory))
        {
            if (name.size() < 4 || name.compare(0, 3, "cpu") != 0 ||
                name.find_first_not_of("0123456789", 3) != std::string::npos || name.size() > 8)
                continue;
            candidates.push_back(static_cast<unsigned int>(std::stoul(name.substr(3))));
        }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    std::vector<unsigned int> online;
    for (const unsigned int cpu : candidates)
        if (ReadFirstLine(cpuDirectory + "/cpu" + std::to_string(cpu) + "/online").value_or("1") != "0")
            online.push_back(cpu);
    return online;
}

Frequencies ReadFrequencies(const std::string& cpuDirectory, const std::vector<unsigned int>& online)
{
    Frequencies frequencies;
    if (online.empty())
        return frequencies;
    frequencies.baseKHz.resize(online.back() + 1);
    frequencies.maxKHz.resize(online.back() + 1);
    bool tryBase = true;  // base_frequency is there for every policy or for none
    const auto readPolicy = [&](const std::string& folder, const std::vector<unsigned int>& cpus,
                                std::optional<std::uint64_t> max) {
        std::optional<std::uint64_t> base;
        if (tryBase && max)
        {
            base = ReadKHz(folder + "/base_frequency");
            tryBase = base.has_value();
        }
        if (max && (!frequencies.highestMaxKHz || *max > *frequencies.highestMaxKHz))
            frequencies.highestMaxKHz = max;
        for (const unsigned int cpu : Intersect(cpus, online))
        {
            frequencies.maxKHz[cpu] = max;
            frequencies.baseKHz[cpu] = base;
        }
    };

    // The processors a policy covers: related_cpus, on old kernels only affected_cpus. The name
    // that answered first is the one read for the others; where neither does, neither is tried
    // again.
    const char* const relatedNames[] = {"/related_cpus", "/affected_cpus"};
    int relatedForm = 0;  // the next name to try first; 2 once neither answered
    const auto relatedCpus = [&](const std::string& folder) {
        for (int tried = 0; relatedForm < 2 && tried < 2; ++tried)
        {
            const int form = (relatedForm + tried) % 2;
            std::vector<unsigned int> cpus = ParseCpuList(ReadFirstLine(folder + relatedNames[form]).value_or(""));
            if (!cpus.empty())
            {
                relatedForm = form;
                return cpus;
            }
        }
        relatedForm = 2;
        return std::vector<unsigned int>{};
    };

    bool policies = false;
    for (const std::string& name : ListDirectory(cpuDirectory + "/cpufreq"))
    {
        if (name.compare(0, 6, "policy") != 0)
            continue;
        const std::string folder = cpuDirectory + "/cpufreq/" + name;
        std::vector<unsigned int> cpus = relatedCpus(folder);
        policies = true;
        readPolicy(folder, cpus, ReadKHz(folder + "/cpuinfo_max_freq"));
    }
    if (policies)
        return frequencies;

    // Older kernels: a cpufreq folder per processor, shared by related ones. A machine without
    // frequency scaling has none, which the first processor shows: nothing more is tried then.
    std::set<unsigned int> seen;
    for (const unsigned int cpu : online)
    {
        if (seen.count(cpu) != 0)
            continue;
        const std::string folder = cpuDirectory + "/cpu" + std::to_string(cpu) + "/cpufreq";
        const std::optional<std::uint64_t> max = ReadKHz(folder + "/cpuinfo_max_freq");
        if (!max && cpu == online.front())
            break;
        std::vector<unsigned int> cpus = max ? relatedCpus(folder) : std::vector<unsigned int>{};
        if (cpus.empty())
            cpus = {cpu};
        readPolicy(folder, cpus, max);
        seen.insert(cpus.begin(), cpus.end());
        seen.insert(cpu);
    }
    return frequencies;
}

std::optional<CoreKinds> KindsByLists(const std::vector<std::vector<unsigned int>>& cores,
                                      const std::vector<unsigned int>& performance,
                                      const std::vector<unsigned int>& efficiency)
{
    CoreKinds kinds;
    for (const std::vector<unsigned int>& core : cores)
    {
        if (std::binary_search(performance.begin(), performance.end(), core.front()))
            ++kinds.performance;
        else if (std::binary_search(efficiency.begin(), efficiency.end(), core.front()))
            ++kinds.efficiency;
        else
            return std::nullopt;
    }
    if (kinds.performance == 0 || kinds.efficiency == 0)
        return std::nullopt;
    return kinds;
}
}  // namespace SystemTests::Linux
