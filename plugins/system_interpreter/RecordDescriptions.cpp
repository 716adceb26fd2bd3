/*
 * Builds the descriptions of judged records from two constant tables, one giving units by tag and
 * one giving the parameters that hold a requirement's levels. DescribeAmount fills in numbers,
 * texts, unit and shortfall, while DescribeLevels carries texts only; both take their parameter
 * names from LevelParametersOf. Nothing here keeps state between calls.
 */
#include "RecordDescriptions.h"

#include "Format.h"
#include "Thresholds.h"

#include <cstdint>
#include <cstring>

namespace SystemInterpreter
{
namespace
{
struct TagUnit
{
    const char* tag;
    const char* unit;
};

// The requirements' units may be localized ("<Tag>Unit"); the information records share them.
const TagUnit Units[] = {
    {"MemoryRequirement", "MiB"},  {"DiskSpaceRequirement", "MiB"}, {"VideoMemoryRequirement", "MiB"},
    {"PhysicalMemory", "MiB"},     {"UsableMemory", "MiB"},         {"AvailableMemory", "MiB"},
    {"SwapSpace", "MiB"},          {"HomeDiskSpace", "MiB"},        {"WorkingDiskSpace", "MiB"},
    {"InstallDiskSpace", "MiB"},
    {"ProcessorFrequency", "MHz"},
    {"MemoryBandwidthRequirement", "MiB/s"}, {"StorageSpeedRequirement", "MiB/s"}, {"StorageIopsRequirement", "IOPS"},
};

// Ties a requirement's tag to the parameters holding its levels. A tag may have several rows, told
// apart by family.
struct TagParameters
{
    const char* tag;
    const char* family;  // empty: any
    // Both names are bare; Qualified puts the list name in front. An empty recommended name means
    // that no parameter holds such a level.
    const char* minimum;
    const char* recommended;
};

// Searched from the top, and the first fitting row wins, so a row with an empty family placed
// above a specific one of the same tag would hide it.
const TagParameters Parameters[] = {
    {"MemoryRequirement", "", "MinimumMemoryMiB", "RecommendedMemoryMiB"},
    {"CoreRequirement", "", "MinimumLogicalProcessors", "RecommendedLogicalProcessors"},
    {"PhysicalCoreRequirement", "", "MinimumPhysicalCores", "RecommendedPhysicalCores"},
    {"DiskSpaceRequirement", "", "MinimumFreeDiskMiB", "RecommendedFreeDiskMiB"},
    {"DisplayAdapterRequirement", "", "MinimumDisplayAdapters", "RecommendedDisplayAdapters"},
    {"VideoMemoryRequirement", "", "MinimumVideoMemoryMiB", "RecommendedVideoMemoryMiB"},
    {"VulkanRequirement", "", "MinimumVulkanVersion", "RecommendedVulkanVersion"},
    {"Direct3DRequirement", "", "MinimumDirect3DLevel", "RecommendedDirect3DLevel"},
    {"ProcessorFeatureRequirement", "x86", "RequiredX86Features", "RecommendedX86Features"},
    {"ProcessorFeatureRequirement", "arm", "RequiredArmFeatures", "RecommendedArmFeatures"},
    {"OsRequirement", "linux", "MinimumLinuxMajor", ""},
    {"OsRequirement", "windows", "MinimumWindowsMajor", ""},
    {"FirmwareRequirement", "", "RequireUefi", ""},
    {"SecureBootRequirement", "", "RequiredSecureBoot", ""},
    {"TpmRequirement", "", "RequiredTpm", ""},
    {"PartitionStyleRequirement", "", "RequireGpt", ""},
    {"StorageKindRequirement", "", "RequiredStorageKind", ""},
    {"VirtualizationRequirement", "", "RequireHardwareVirtualization", ""},
    {"CpuScoreRequirement", "", "MinimumCpuScoreSingle", "RecommendedCpuScoreSingle"},
    {"CpuScoreMultiRequirement", "", "MinimumCpuScoreMulti", "RecommendedCpuScoreMulti"},
    {"MemoryBandwidthRequirement", "", "MinimumMemoryBandwidthMiBs", "RecommendedMemoryBandwidthMiBs"},
    {"StorageSpeedRequirement", "", "MinimumStorageReadMiBs", "RecommendedStorageReadMiBs"},
    {"StorageIopsRequirement", "", "MinimumStorageIops", "RecommendedStorageIops"},
};

// An empty name stays empty instead of becoming a list name with a dangling dot.
std::string Qualified(const char* name)
{
    return name[0] == '\0' ? std::string() : std::string(ThresholdListName) + "." + name;
}
}  // namespace

std::string UnitOf(const std::string& tag)
{
    // The table's unit is the fallback: for "PhysicalMemory" the key looked up is
    // "PhysicalMemoryUnit", and "MiB" is used when that has no entry.
    for (const TagUnit& entry : Units)
        if (tag == entry.tag)
            return Text((tag + "Unit").c_str(), entry.unit);
    return std::string();
}

// Gives two empty names when no row fits. "OsRequirement" with "linux" finds a minimum parameter
// and an empty recommended one; without a family it finds nothing, since its rows all name one.
LevelParameters LevelParametersOf(const std::string& tag, const std::string& family)
{
    for (const TagParameters& entry : Parameters)
        if (tag == entry.tag && (entry.family[0] == '\0' || family == entry.family))
            return {Qualified(entry.minimum), Qualified(entry.recommended)};
    return {};
}

RecordDescription DescribeAmount(const std::string& tag, int minimum, int recommended, std::optional<int> value,
                                 int tolerance, ETestResult verdict)
{
    RecordDescription description;
    description.unit = UnitOf(tag);
    description.minimum = std::to_string(minimum);
    description.recommended = std::to_string(recommended);
    description.minimumNumber = minimum;
    description.recommendedNumber = recommended;
    // Asked without a family, so a tag whose rows all name one would get empty parameter names
    // here.
    const LevelParameters parameters = LevelParametersOf(tag);
    description.minimumParameter = parameters.minimum;
    description.recommendedParameter = parameters.recommended;
    // The levels are already filled in, so an unmeasured amount still shows what was required, but
    // gets no number or shortfall.
    if (!value)
        return description;
    description.number = *value;
    // Summed in 64 bits, as the verdict was: the value and its allowance cannot wrap.
    const std::int64_t has = static_cast<std::int64_t>(*value) + tolerance;
    // A failed record is measured against the minimum, one below recommended against the higher
    // goal it missed. With levels 8192 and 16384, tolerance 100 and a failed value of 8000, the
    // shortfall is 8192 - 8100 = 92.
    const std::int64_t level = verdict == TestFailed ? minimum : recommended;
    // Other verdicts get no shortfall, nor does a value that reaches the level once the tolerance
    // is added, so the figure set is always positive.
    if ((verdict == TestFailed || verdict == TestBelowRecommended) && has < level)
        description.shortfall = static_cast<double>(level - has);
    return description;
}

RecordDescription DescribeLevels(const std::string& tag, const std::string& minimum, const std::string& recommended)
{
    RecordDescription description;
    description.minimum = minimum;
    description.recommended = recommended;
    const LevelParameters parameters = LevelParametersOf(tag);
    description.minimumParameter = parameters.minimum;
    description.recommendedParameter = parameters.recommended;
    return description;
}
}  // namespace SystemInterpreter
