/*
 * Builds a CpuInfo from /proc/cpuinfo, sysfs, the cgroups and the affinity mask, with paths taken
 * below a root that may be a recorded machine's. MeasureCpu gathers the shared inputs and hands
 * them to ReadCpu, which first settles the list of online processors, since topology, frequencies
 * and allowed cores are all worked out from it. Each figure has its own chain of sources, and a
 * later source is asked only when the earlier ones gave nothing. The parsed cpuinfo and the cgroup
 * view are left behind afterwards, so another measurement can take them instead of reading again.
 */
#include "../CpuInfo.h"

#include "Affinity.h"
#include "Cgroups.h"
#include "CpuInfoText.h"
#include "CpuList.h"
#include "Handover.h"
#include "LinuxReaders.h"
#include "SystemResultKeys.h"
#include "common/SystemRoot.h"
#include "common/linux/TextFiles.h"
#include "Topology.h"

#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace SystemTests
{
namespace Linux
{
using PluginCommon::Linux::ReadFirstLine;
using PluginCommon::Linux::ReadNumber;
using PluginCommon::Linux::ReadTextFile;

namespace
{
// Whole MHz from kHz, the remainder dropped: 2899999 gives 2899. A missing figure stays missing,
// and one too large for unsigned int becomes missing instead of wrapping round.
std::optional<unsigned int> ToMHz(std::optional<std::uint64_t> khz)
{
    if (!khz || *khz / 1000 > 0xffffffffu)
        return std::nullopt;
    return static_cast<unsigned int>(*khz / 1000);
}

// The kinds of the cores, from the first source that answers: the hybrid PMU's lists, the
// scheduler's capacity per processor (ARM big.LITTLE), the classes of the base clock, else of
// the highest clock.
std::optional<CoreKinds> ReadCoreKinds(const std::string& root, const std::string& cpuDirectory, unsigned int cpuLimit,
                                       const Topology& topology, const Frequencies& frequencies)
{
    // The code below takes the front of the core list, so an empty topology has to leave here.
    if (topology.cores.empty())
        return std::nullopt;
    // Both lists must be readable for this source to count; with only one of them the search goes
    // on to the capacities.
    if (const std::optional<std::string> performance = ReadFirstLine(root + "/sys/devices/cpu_core/cpus"))
        if (const std::optional<std::string> efficiency = ReadFirstLine(root + "/sys/devices/cpu_atom/cpus"))
            return KindsByLists(topology.cores, ParseCpuList(*performance, cpuLimit), ParseCpuList(*efficiency, cpuLimit));

    std::vector<std::optional<std::uint64_t>> figures;
    const auto capacityOf = [&](unsigned int cpu) {
        return ReadNumber(cpuDirectory + "/cpu" + std::to_string(cpu) + "/cpu_capacity");
    };
    // The first core decides whether capacities are used at all. A later core without one still
    // gets an empty entry, so that entry n of figures stays the figure of core n.
    if (const std::optional<std::uint64_t> first = capacityOf(topology.cores.front().front()))
    {
        figures.push_back(first);
        for (std::size_t core = 1; core < topology.cores.size(); ++core)
            figures.push_back(capacityOf(topology.cores[core].front()));
        return KindsByFigure(figures);
    }
    // Base clocks come before highest clocks. As with the capacities, a source is used only when
    // the first core has a figure in it.
    for (const auto* byCpu : {&frequencies.baseKHz, &frequencies.maxKHz})
    {
        figures.clear();
        // The frequency vectors are indexed by processor number, not by core, and may be shorter
        // than the highest number: such a core gets an empty entry.
        for (const std::vector<unsigned int>& core : topology.cores)
            figures.push_back(core.front() < byCpu->size() ? (*byCpu)[core.front()] : std::nullopt);
        if (!figures.empty() && figures.front())
            return KindsByFigure(figures);
    }
    return std::nullopt;
}
}  // namespace

CpuInfoFile ReadCpuInfoFile(const std::string& root)
{
    CpuInfoFile file;
    file.root = root;
    // Text that was read but held no known key still sets parsed, which keeps it apart from a file
    // that could not be read: there only failure is filled.
    if (const std::optional<std::string> text = ReadTextFile(root + "/proc/cpuinfo", &file.failure))
        file.parsed = ParseCpuInfo(*text);
    return file;
}

namespace
{
// Shared by the whole process: LeaveCpuInfoFile puts a parsed file here and TakeCpuInfoFile asks
// for it by root.
Handover<CpuInfoFile> LeftCpuInfo;
}

void LeaveCpuInfoFile(std::shared_ptr<const CpuInfoFile> file)
{
    LeftCpuInfo.Leave(std::move(file));
}

std::shared_ptr<const CpuInfoFile> TakeCpuInfoFile(const std::string& root)
{
    return LeftCpuInfo.Take(root);
}

CpuInfo ReadCpu(const std::string& root, const std::optional<std::vector<unsigned int>>& affinity,
                const CgroupView* cgroups, const CpuInfoFile* cpuinfo)
{
    CpuInfo info;
    // Read here only when the caller brought no file. The optional lives to the end of the
    // function because cpuinfo is pointed into it.
    const std::optional<CpuInfoFile> ownFile = cpuinfo == nullptr ? std::optional<CpuInfoFile>(ReadCpuInfoFile(root)) : std::nullopt;
    if (cpuinfo == nullptr)
        cpuinfo = &*ownFile;
    const bool text = cpuinfo->parsed.has_value();
    // A copy, because the caller's file is const and may be shared: the flags are moved out of
    // this copy at the end.
    CpuInfoText parsed = text ? *cpuinfo->parsed : CpuInfoText{};
    if (!text)
        info.missing.all = cpuinfo->failure;

    // The name goes from the most telling line to the least: the model name, then the ARM codes,
    // then the "cpu" line, then the board's "Hardware" line.
    info.name = parsed.modelName;
    if (!info.name)
        info.name = ArmCpuName(parsed.implementer, parsed.part);
    if (!info.name)
        info.name = parsed.cpuLine;
    if (!info.name)
        info.name = parsed.hardware;
    info.vendor = parsed.vendorId;
    if (!info.vendor && parsed.implementer)
        info.vendor = ArmVendorName(*parsed.implementer);

    const std::string cpuDirectory = root + "/sys/devices/system/cpu";
    const unsigned int cpuLimit = KernelCpuLimit(cpuDirectory);
    std::vector<unsigned int> online;
    if (const std::optional<std::string> list = ReadFirstLine(cpuDirectory + "/online"))
        online = ParseCpuList(*list, cpuLimit);
    // cpuinfo lists the online processors, except in a tree edited by hand to take some offline:
    // their cpuN/online says so.
    if (online.empty())
        online = OnlineWithoutList(cpuDirectory, parsed.processorNumbers);
    // Last resort: the "processor" entries are counted and numbered from 0, so four entries give
    // 0, 1, 2, 3.
    if (online.empty())
        for (unsigned int cpu = 0; cpu < parsed.processors; ++cpu)
            online.push_back(cpu);
    // With no processor found the count stays unset rather than 0.
    if (!online.empty())
        info.logicalCores = static_cast<unsigned int>(online.size());

    const Topology topology = ReadTopology(cpuDirectory, online);
    const std::set<std::string> onlineCores = CoresOf(parsed, online);
    // Physical cores come from sysfs when it has a topology, else from the id pairs of the online
    // processors in cpuinfo, else from the "cpu cores" line.
    if (!topology.cores.empty())
    {
        info.physicalCores = static_cast<unsigned int>(topology.cores.size());
        info.packages = topology.packages;
        if (!info.packages)
            info.missing.Set(SystemKeys::CpuPackages,
                             cpuDirectory + "/cpu" + std::to_string(online.front()) +
                                 "/topology: no package_cpus_list, core_siblings_list or core_siblings");
    }
    else if (!onlineCores.empty())
    {
        // A core is the machine's when one of its threads is online.
        info.physicalCores = static_cast<unsigned int>(onlineCores.size());
        info.packages = static_cast<unsigned int>(CoresOf(parsed, online, true).size());
    }
    else if (parsed.coresPerPackage)
    {
        // Without any "physical id" one package is assumed. With "cpu cores" 8 and two distinct
        // ids the result is 16 cores in 2 packages.
        const unsigned int packages = parsed.packageIds.empty() ? 1u : static_cast<unsigned int>(parsed.packageIds.size());
        info.physicalCores = *parsed.coresPerPackage * packages;
        info.packages = packages;
    }

    const Frequencies frequencies = ReadFrequencies(cpuDirectory, online);
    info.frequencyMHz = ToMHz(frequencies.highestMaxKHz);
    // The "cpu MHz" figure serves only when sysfs gave no highest clock. It is rounded, so 2893.4
    // gives 2893; the bound comes first because the result must fit unsigned int.
    if (!info.frequencyMHz && parsed.maxMHz && *parsed.maxMHz < 4294967295.0)
        info.frequencyMHz = static_cast<unsigned int>(std::lround(*parsed.maxMHz));

    if (const std::optional<CoreKinds> kinds = ReadCoreKinds(root, cpuDirectory, cpuLimit, topology, frequencies))
    {
        info.performanceCores = kinds->performance;
        info.efficiencyCores = kinds->efficiency;
    }

    // What this process may use: the online processors within its cpuset and its affinity.
    const std::optional<CgroupView> own = cgroups == nullptr ? std::optional<CgroupView>(std::in_place, root) : std::nullopt;
    if (cgroups == nullptr)
        cgroups = &*own;
    // Starts from the online list and only ever shrinks. Intersect needs ascending lists, and an
    // empty result is reported as 0 allowed cores; without an online list the figure stays unset.
    if (!online.empty())
    {
        std::vector<unsigned int> allowed = online;
        if (const std::optional<std::vector<unsigned int>> cpuset = cgroups->Cpuset(cpuLimit))
            allowed = Intersect(allowed, *cpuset);
        if (affinity)
            allowed = Intersect(allowed, *affinity);
        info.allowedCores = static_cast<unsigned int>(allowed.size());
    }
    // A quota of 0 is not taken as a limit: it is handled like an absent one.
    if (const std::optional<unsigned int> quota = cgroups->CpuQuotaMillicores(); quota && *quota > 0)
        info.quotaMillicores = quota;
    else if (!cgroups->Refused().empty())
    {
        // A limit that could not be looked for is unknown, and so is what it would have lowered.
        info.missing.Set(SystemKeys::CpuQuotaMillicores, cgroups->Refused());
        info.missing.Set(SystemKeys::CpuUsableCores, cgroups->Refused());
    }

    // A missing flags line is reported only when the file was read; an unreadable file has already
    // set the reason for everything in missing.all.
    if (parsed.flags)
        info.features = CanonicalFeatures(std::move(*parsed.flags));  // its last use
    else if (text)
        info.missing.Set(SystemKeys::CpuFeatures, root + "/proc/cpuinfo: no flags or Features line");
    return info;
}
}  // namespace Linux

CpuInfo MeasureCpu()
{
    // The affinity mask is the live process's: a recorded machine has none.
    const bool recorded = PluginCommon::UnderSystemRoot();
    const std::string root = PluginCommon::SystemRoot();
    // Held by shared pointers because both objects outlive this call once they are left for
    // others.
    auto cgroups = std::make_shared<const Linux::CgroupView>(root);
    std::shared_ptr<const Linux::CpuInfoFile> cpuinfo = Linux::TakeCpuInfoFile(root);
    if (!cpuinfo)
        cpuinfo = std::make_shared<const Linux::CpuInfoFile>(Linux::ReadCpuInfoFile(root));
    // ReadCpu gets plain pointers, so it has to run before the two Leave calls, which move the
    // ownership away.
    CpuInfo info = Linux::ReadCpu(root, recorded ? std::nullopt : Linux::ProcessAffinity(), cgroups.get(), cpuinfo.get());
    Linux::LeaveCgroupView(std::move(cgroups));
    Linux::LeaveCpuInfoFile(std::move(cpuinfo));
    return info;
}
}  // namespace SystemTests
