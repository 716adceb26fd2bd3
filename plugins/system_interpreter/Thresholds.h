#pragma once

#include "detectionapi/parameters/ParameterValidator.h"

#include <optional>
#include <string>
#include <vector>

class ParameterList;

namespace SystemInterpreter
{
/// What the interpreter requires of a machine. The defaults suit a modern desktop application;
/// every value is a parameter of the interpreter's list, so hosts and the registry can change it.
struct Thresholds
{
    int minimumMemoryMiB = 4096;
    int recommendedMemoryMiB = 8192;
    /// Added to the measured memory before judging: the system reports less than is installed,
    /// because firmware and kernel keep part of it (an 8 GiB machine shows about 7.7 GiB).
    int memoryToleranceMiB = 512;
    int minimumLogicalProcessors = 2;
    int recommendedLogicalProcessors = 4;
    /// For requirements written as "6 cores"; 0 and 0 require nothing.
    int minimumPhysicalCores = 0;
    int recommendedPhysicalCores = 0;
    int minimumFreeDiskMiB = 2048;
    int recommendedFreeDiskMiB = 10240;
    int minimumLinuxMajor = 4;  ///< kernel version
    int minimumLinuxMinor = 19;
    int minimumWindowsMajor = 10;
    int minimumWindowsMinor = 0;
    /// Blank-separated feature names (the names of the system test module's tables); "none" for
    /// no feature.
    std::string requiredX86Features = "sse2 ssse3 sse4_1 sse4_2 popcnt";
    std::string recommendedX86Features = "avx avx2 fma";
    std::string requiredArmFeatures = "neon";
    std::string recommendedArmFeatures = "aes crc32";
    int minimumVideoMemoryMiB = 0;
    int recommendedVideoMemoryMiB = 0;
    int minimumDisplayAdapters = 0;
    int recommendedDisplayAdapters = 1;
    /// Whether an integrated adapter counts with the system memory it shares.
    bool countSharedVideoMemory = false;
    /// Versions "1.3" (major.minor), levels "12_0"; "none" requires nothing.
    std::string minimumVulkanVersion = "none";
    std::string recommendedVulkanVersion = "none";
    std::string minimumDirect3DLevel = "none";
    std::string recommendedDirect3DLevel = "none";
    /// Whether either graphics API suffices where both are judged (Windows): Vulkan or Direct3D.
    bool eitherGraphicsApi = false;
    bool requireUefi = false;
    /// The index of a choice of SecureBootChoices: "off" (nothing required), "capable" (UEFI
    /// firmware), "enabled".
    int requiredSecureBoot = 0;
    /// The index of a choice of TpmChoices: "none", "1.2", "2.0".
    int requiredTpm = 0;
    /// Whether a software rasterizer (a Vulkan device of type cpu) meets the Vulkan levels; by
    /// default only hardware devices (discrete, integrated, virtual) do.
    bool allowSoftwareRenderer = false;
    /// Where the program will be installed; empty: the home directory. The storage test measures
    /// it when asked (a request of the run), and the disk space and storage kind are judged there.
    std::string installPath;
    /// The index of a choice of StorageKindChoices, for the disk of the install path: "none",
    /// "ssd" (an SSD or an NVMe disk), "nvme".
    int requiredStorageKind = 0;
    /// Whether the system disk must have a GUID partition table.
    bool requireGpt = false;
    /// Whether the system must be able to run virtual machines with the processor's help.
    bool requireHardwareVirtualization = false;
    /// Whether a virtual machine guest is accepted.
    bool allowVirtualMachine = true;
    /// Capability score levels (benchmark.tst): a whole number, or "none" for no level. A level
    /// asks for its measurement; scores are comparable only with those of cpuScoreVersion.
    std::string minimumCpuScoreSingle = "none";
    std::string recommendedCpuScoreSingle = "none";
    std::string minimumCpuScoreMulti = "none";
    std::string recommendedCpuScoreMulti = "none";
    int cpuScoreVersion = 1;
    std::string minimumMemoryBandwidthMiBs = "none";
    std::string recommendedMemoryBandwidthMiBs = "none";
    std::string minimumStorageReadMiBs = "none";
    std::string recommendedStorageReadMiBs = "none";
    std::string minimumStorageIops = "none";
    std::string recommendedStorageIops = "none";
    /// Whether the scores are measured, and shown, also where no level asks for them.
    bool measureScores = false;
};

/// A score level: "none" (or empty) gives none, a whole number below 2^31 itself, anything else
/// is not a level (the validator refuses it).
std::optional<int> ParseScoreLevel(const std::string& text);
bool IsScoreLevel(const std::string& text);

/// What the thresholds ask benchmark.tst for.
struct ScoreRequests
{
    bool cpu = false;
    bool memory = false;
    bool storage = false;
};
ScoreRequests AsksForScores(const Thresholds& thresholds);

/// The choices of RequiredSecureBoot and RequiredTpm, lower case, matched exactly.
constexpr const char* SecureBootChoices = "off;capable;enabled;";
constexpr const char* TpmChoices = "none;1.2;2.0;";
/// The choices of RequiredStorageKind, lower case, matched exactly, in the order of their rank.
constexpr const char* StorageKindChoices = "none;ssd;nvme;";

/// The name of the interpreter's parameter list, and so of its registry key.
constexpr const char* ThresholdListName = "system";

/// Checks every threshold where it is set, so that no value the interpreter cannot judge becomes
/// one: integers are 0 or more, a choice is one of its choices, versions and levels are ones
/// that exist (ParseVulkanVersion, ParseDirect3DLevel) and feature lists name features the
/// system test module reports. A refusal says what is accepted (ExplainRefusal).
class ThresholdValidator : public ParameterValidator
{
public:
    bool AllowParameterChange(Parameter* parameter, const void* proposedValue, unsigned int size) override;
};

/// Fills list (named ThresholdListName) with one parameter per threshold, bound to thresholds
/// and checked by validator. All three must outlive the list's use.
void AddThresholdParameters(ParameterList& list, Thresholds& thresholds, ThresholdValidator& validator);

/// The feature names of a blank-separated list, in lower case; "none" (alone) gives no names.
std::vector<std::string> ParseFeatureList(const std::string& text);

/// The names of a feature list that the system test module does not report for family ("x86",
/// "arm"); empty when every name is one it reports.
std::vector<std::string> UnknownFeatures(const std::string& text, const std::string& family);

/// A Vulkan version "MAJOR.MINOR" or "MAJOR.MINOR.PATCH", each part decimal digits within what
/// Vulkan encodes (major up to 127, minor up to 1023, patch up to 4095), as Vulkan packs it
/// (major << 22 | minor << 12 | patch), so the patch number counts; "none" gives 0, anything
/// else nothing.
std::optional<int> ParseVulkanVersion(const std::string& text);

/// A Direct3D feature level that exists ("9_1", "9_2", "9_3", "10_0", "10_1", "11_0", "11_1",
/// "12_0", "12_1", "12_2") as major * 1000 + minor for comparing; "none" gives 0, anything else
/// nothing.
std::optional<int> ParseDirect3DLevel(const std::string& text);

/// Whether thresholds set a Vulkan version or a Direct3D level, which only the deep graphics
/// probe answers: any text but "" and "none" asks for it.
bool AsksForGraphicsProbe(const Thresholds& thresholds);
}  // namespace SystemInterpreter
