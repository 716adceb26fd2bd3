#include "../CpuInfo.h"

#include "CpuInfoText.h"
#include "CpuList.h"
#include "LinuxReaders.h"
#include "TextFiles.h"

#include <cmath>
#include <vector>

namespace SystemTests
{
namespace Linux
{
namespace
{
struct Topology
{
    std::set<std::string> cores;
    std::set<std::string> packages;
};

// The cores and packages that sysfs names for the given processors. A core is the same only
// when all of its qualifiers match: core ids repeat across packages, dies and (on ARM) clusters.
// Package ids may read -1 on ARM, so they are compared as text.
Topology ReadTopology(const std::string& cpuDirectory, const std::vector<unsigned int>& cpus)
{
    Topology topology;
    for (const unsigned int cpu : cpus)
    {
        const std::string base = cpuDirectory + "/cpu" + std::to_string(cpu) + "/topology/";
        const std::optional<std::string> core = ReadFirstLine(base + "core_id");
        if (!core)
            continue;
        const std::string package = ReadFirstLine(base + "physical_package_id").value_or("");
        const std::string die = ReadFirstLine(base + "die_id").value_or("");
        const std::string cluster = ReadFirstLine(base + "cluster_id").value_or("");
        topology.cores.insert(package + "/" + die + "/" + cluster + "/" + *core);
        topology.packages.insert(package);
    }
    return topology;
}

// The highest rated clock of the given processors in MHz, from cpufreq (which counts in kHz).
std::optional<unsigned int> ReadMaxFrequency(const std::string& cpuDirectory, const std::vector<unsigned int>& cpus)
{
    std::optional<std::uint64_t> highestKHz;
    for (const unsigned int cpu : cpus)
    {
        const std::optional<std::uint64_t> khz =
            ReadNumber(cpuDirectory + "/cpu" + std::to_string(cpu) + "/cpufreq/cpuinfo_max_freq");
        if (khz && *khz > 0 && (!highestKHz || *khz > *highestKHz))
            highestKHz = khz;
    }
    if (!highestKHz || *highestKHz / 1000 > 0xffffffffu)
        return std::nullopt;
    return static_cast<unsigned int>(*highestKHz / 1000);
}
}  // namespace

CpuInfo ReadCpu(const std::string& root)
{
    CpuInfo info;
    std::string failure;
    const std::optional<std::string> text = ReadTextFile(root + "/proc/cpuinfo", &failure);
    const CpuInfoText parsed = text ? ParseCpuInfo(*text) : CpuInfoText{};
    if (!text)
        info.missing.all = failure;

    info.name = parsed.modelName;
    if (!info.name)
        info.name = ArmCpuName(parsed.implementer, parsed.part);
    if (!info.name)
        info.name = parsed.hardware;
    info.vendor = parsed.vendorId;
    if (!info.vendor && parsed.implementer)
        info.vendor = ArmVendorName(*parsed.implementer);

    const std::string cpuDirectory = root + "/sys/devices/system/cpu";
    std::vector<unsigned int> cpus;
    if (const std::optional<std::string> online = ReadFirstLine(cpuDirectory + "/online"))
        cpus = ParseCpuList(*online);
    if (cpus.empty())
        for (unsigned int cpu = 0; cpu < parsed.processors; ++cpu)
            cpus.push_back(cpu);
    if (!cpus.empty())
        info.logicalCores = static_cast<unsigned int>(cpus.size());

    const Topology topology = ReadTopology(cpuDirectory, cpus);
    if (!topology.cores.empty())
    {
        info.physicalCores = static_cast<unsigned int>(topology.cores.size());
        info.packages = static_cast<unsigned int>(topology.packages.size());
    }
    else if (!parsed.cores.empty())
    {
        info.physicalCores = static_cast<unsigned int>(parsed.cores.size());
        info.packages = static_cast<unsigned int>(parsed.packageIds.size());
    }
    else if (parsed.coresPerPackage)
    {
        const unsigned int packages = parsed.packageIds.empty() ? 1u : static_cast<unsigned int>(parsed.packageIds.size());
        info.physicalCores = *parsed.coresPerPackage * packages;
        info.packages = packages;
    }

    info.frequencyMHz = ReadMaxFrequency(cpuDirectory, cpus);
    if (!info.frequencyMHz && parsed.maxMHz && *parsed.maxMHz < 4294967295.0)
        info.frequencyMHz = static_cast<unsigned int>(std::lround(*parsed.maxMHz));

    if (parsed.flags)
        info.features = CanonicalFeatures(*parsed.flags);
    return info;
}
}  // namespace Linux

CpuInfo MeasureCpu()
{
    return Linux::ReadCpu(Linux::SystemRoot());
}
}  // namespace SystemTests
