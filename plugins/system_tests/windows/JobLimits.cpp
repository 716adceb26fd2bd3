#include "JobLimits.h"

#include <windows.h>

#include <vector>

namespace SystemTests
{
namespace Windows
{
namespace
{
// Older headers lack the minimum and maximum rate form: its maximum is the high word of the rate.
constexpr DWORD MinMaxRate = 0x10;

unsigned int CountBits(KAFFINITY mask)
{
    unsigned int count = 0;
    for (; mask != 0; mask &= mask - 1)
        ++count;
    return count;
}
}  // namespace

std::optional<unsigned int> JobCpuQuota(unsigned int logicalProcessors)
{
    if (logicalProcessors == 0)
        return std::nullopt;
    JOBOBJECT_CPU_RATE_CONTROL_INFORMATION rate{};
    if (!QueryInformationJobObject(nullptr, JobObjectCpuRateControlInformation, &rate, sizeof rate, nullptr))
        return std::nullopt;
    if ((rate.ControlFlags & JOB_OBJECT_CPU_RATE_CONTROL_ENABLE) == 0)
        return std::nullopt;
    // The rate counts hundredths of a per cent of all processors: 10000 is the whole machine.
    DWORD share = 0;
    if ((rate.ControlFlags & JOB_OBJECT_CPU_RATE_CONTROL_HARD_CAP) != 0)
        share = rate.CpuRate;
    else if ((rate.ControlFlags & MinMaxRate) != 0)
        share = rate.CpuRate >> 16;
    if (share == 0 || share >= 10000)
        return std::nullopt;
    const unsigned long long millicores = static_cast<unsigned long long>(share) * logicalProcessors / 10;
    return static_cast<unsigned int>(millicores == 0 ? 1 : millicores);
}

std::optional<std::uint64_t> JobMemoryLimit()
{
    // A null job handle asks for the job of this process; a process in none is refused.
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    if (!QueryInformationJobObject(nullptr, JobObjectExtendedLimitInformation, &limits, sizeof limits, nullptr))
        return std::nullopt;
    std::optional<std::uint64_t> tightest;
    const DWORD flags = limits.BasicLimitInformation.LimitFlags;
    if ((flags & JOB_OBJECT_LIMIT_JOB_MEMORY) != 0)
        tightest = limits.JobMemoryLimit;
    if ((flags & JOB_OBJECT_LIMIT_PROCESS_MEMORY) != 0 && (!tightest || limits.ProcessMemoryLimit < *tightest))
        tightest = limits.ProcessMemoryLimit;
    return tightest;
}

std::optional<unsigned int> ProcessAllowedProcessors()
{
    // The mask answers for a process of one group (it is 0 for a process of several).
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0)
        return CountBits(static_cast<KAFFINITY>(process));
    USHORT count = 0;
    GetProcessGroupAffinity(GetCurrentProcess(), &count, nullptr);
    if (count == 0)
        return std::nullopt;
    std::vector<USHORT> groups(count);
    if (!GetProcessGroupAffinity(GetCurrentProcess(), &count, groups.data()))
        return std::nullopt;
    unsigned int allowed = 0;
    for (USHORT i = 0; i < count; ++i)
        allowed += GetActiveProcessorCount(groups[i]);
    return allowed > 0 ? std::optional<unsigned int>(allowed) : std::nullopt;
}
}  // namespace Windows
}  // namespace SystemTests
