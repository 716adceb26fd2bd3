/*
 * Fills a CpuInfo from separate Windows sources: registry values of the first processor, the
 * system's processor relation records, the process and job limits, and CPUID on x86 builds.
 * MeasureCpu asks them in turn, and a source that gives no answer does not stop the ones after it.
 * ReadTopology writes straight into the CpuInfo it is given, while X86Features returns a set of
 * its own.
 */
#include "../CpuInfo.h"

#include "../CoreKinds.h"
#include "JobLimits.h"
#include "RegistryText.h"

#include <windows.h>

#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace SystemTests
{
namespace
{
const char kFirstProcessor[] = "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";

// The cores and packages of every processor group.
void ReadTopology(CpuInfo& info)
{
    DWORD size = 0;
    GetLogicalProcessorInformationEx(RelationAll, nullptr, &size);
    // The first call is meant to fail: without a buffer it only reports the bytes needed in size,
    // so any other error means there is nothing to read.
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0)
        return;
    std::vector<unsigned char> buffer(size);
    auto* const first = reinterpret_cast<SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX*>(buffer.data());
    if (!GetLogicalProcessorInformationEx(RelationAll, first, &size))
        return;
    unsigned int cores = 0, packages = 0;
    std::vector<std::optional<std::uint64_t>> efficiencyClasses;
    // Records vary in length, so the walk steps by each one's own Size rather than by sizeof, up
    // to the byte count the second call left in size.
    for (DWORD offset = 0; offset < size;)
    {
        const auto* entry = reinterpret_cast<const SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX*>(buffer.data() + offset);
        // A zero Size would leave offset unchanged and the loop would never end.
        if (entry->Size == 0)
            break;
        if (entry->Relationship == RelationProcessorCore)
        {
            ++cores;
            // EfficiencyClass is the byte after Flags (older headers call it Reserved[0]);
            // systems before Windows 10 leave it 0 for every core.
            efficiencyClasses.push_back(entry->Processor.Reserved[0]);
        }
        else if (entry->Relationship == RelationProcessorPackage)
            ++packages;
        offset += entry->Size;
    }
    if (cores > 0)
        info.physicalCores = cores;
    if (packages > 0)
        info.packages = packages;
    if (const std::optional<CoreKinds> kinds = KindsByFigure(efficiencyClasses))
    {
        info.performanceCores = kinds->performance;
        info.efficiencyCores = kinds->efficiency;
    }
}

#if defined(__x86_64__) || defined(__i386__)
// The processor's own answer (the system keeps no list of its features), with the vector
// extensions counted only where the system saves their registers (XGETBV), as a kernel's
// feature list counts them.
std::set<std::string> X86Features()
{
    std::set<std::string> features;
    unsigned int a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return features;
    const struct
    {
        unsigned int reg;
        unsigned int bit;
        const char* name;
    } leaf1[] = {{d, bit_MMX, "mmx"},    {d, bit_SSE, "sse"},       {d, bit_SSE2, "sse2"},     {c, bit_SSE3, "sse3"},
                 {c, bit_SSSE3, "ssse3"}, {c, bit_SSE4_1, "sse4_1"}, {c, bit_SSE4_2, "sse4_2"}, {c, bit_POPCNT, "popcnt"},
                 {c, bit_AES, "aes"},     {c, bit_PCLMUL, "pclmulqdq"}};
    for (const auto& flag : leaf1)
    {
        if ((flag.reg & flag.bit) != 0)
            features.insert(flag.name);
    }

    unsigned long long savedState = 0;
    // XGETBV raises an invalid-opcode fault unless the system has enabled OSXSAVE. Without it
    // savedState stays 0, and the AVX and AVX-512 names are left out.
    if ((c & bit_OSXSAVE) != 0)
    {
        unsigned int low = 0, high = 0;
        __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
        savedState = (static_cast<unsigned long long>(high) << 32) | low;
    }
    // All bits of a mask must be set: 0x6 is bits 1 and 2, and 0xe6 adds bits 5, 6 and 7. A
    // savedState of 0x7 gives avx but not avx512, since 0x7 & 0xe6 is 0x6.
    const bool avx = (savedState & 0x6) == 0x6;       // SSE and AVX registers
    const bool avx512 = (savedState & 0xe6) == 0xe6;  // and the AVX-512 ones
    if (avx)
    {
        if ((c & bit_AVX) != 0)
            features.insert("avx");
        if ((c & bit_F16C) != 0)
            features.insert("f16c");
        if ((c & bit_FMA) != 0)
            features.insert("fma");
    }

    unsigned int b7 = 0;
    // This call overwrites c and d, so the leaf 1 tests of c have to come before it. It returns 0
    // when the processor has no leaf 7, and the names below are then skipped.
    if (__get_cpuid_count(7, 0, &a, &b7, &c, &d))
    {
        if ((b7 & bit_BMI) != 0)
            features.insert("bmi1");
        if ((b7 & bit_BMI2) != 0)
            features.insert("bmi2");
        if ((b7 & bit_SHA) != 0)
            features.insert("sha");
        if (avx && (b7 & bit_AVX2) != 0)
            features.insert("avx2");
        if (avx512)
        {
            if ((b7 & bit_AVX512F) != 0)
                features.insert("avx512f");
            if ((b7 & bit_AVX512BW) != 0)
                features.insert("avx512bw");
            if ((b7 & bit_AVX512VL) != 0)
                features.insert("avx512vl");
        }
    }
    return features;
}
#endif
}  // namespace

CpuInfo MeasureCpu()
{
    CpuInfo info;
    info.name = Windows::ReadRegistryText(HKEY_LOCAL_MACHINE, kFirstProcessor, "ProcessorNameString");
    info.vendor = Windows::ReadRegistryText(HKEY_LOCAL_MACHINE, kFirstProcessor, "VendorIdentifier");
    // The rated clock the system measured at start.
    if (const std::optional<DWORD> mhz = Windows::ReadRegistryNumber(HKEY_LOCAL_MACHINE, kFirstProcessor, "~MHz");
        mhz && *mhz > 0)
        info.frequencyMHz = static_cast<unsigned int>(*mhz);
    const DWORD logical = GetActiveProcessorCount(ALL_PROCESSOR_GROUPS);
    if (logical > 0)
        info.logicalCores = static_cast<unsigned int>(logical);
    ReadTopology(info);
    info.allowedCores = Windows::ProcessAllowedProcessors();
    // The quota call needs the logical processor count, so logicalCores must be set before this
    // point; without it the quota is not asked for.
    if (info.logicalCores)
        info.quotaMillicores = Windows::JobCpuQuota(*info.logicalCores);
#if defined(__x86_64__) || defined(__i386__)
    info.features = X86Features();
#endif
    return info;
}
}  // namespace SystemTests
