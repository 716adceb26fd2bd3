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
    int minimumVideoMemoryMiB = 512;
    int recommendedVideoMemoryMiB = 2048;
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
    /// "off" (nothing required), "capable" (UEFI firmware), "enabled".
    std::string requiredSecureBoot = "off";
    /// "none", "1.2", "2.0".
    std::string requiredTpm = "none";
};

/// The name of the interpreter's parameter list, and so of its registry key.
constexpr const char* ThresholdListName = "system";

/// Refuses a negative value for an integer parameter; allows everything else.
class NonNegativeValidator : public ParameterValidator
{
public:
    bool AllowParameterChange(Parameter* parameter, const void* proposedValue, unsigned int size) override;
};

/// Fills list (named ThresholdListName) with one parameter per threshold, bound to thresholds;
/// the integers are checked by validator. All three must outlive the list's use.
void AddThresholdParameters(ParameterList& list, Thresholds& thresholds, NonNegativeValidator& validator);

/// The feature names of a blank-separated list, in lower case; "none" (alone) gives no names.
std::vector<std::string> ParseFeatureList(const std::string& text);

/// Whether thresholds set a Vulkan version or a Direct3D level, which only the deep graphics
/// probe answers: any text but "" and "none" asks for it.
bool AsksForGraphicsProbe(const Thresholds& thresholds);

/// A version "1.3" or "1.3.250" (Vulkan), or a level "12_1" (Direct3D), as major * 1000 +
/// minor for comparing; "none" and "" give 0, anything else nothing.
std::optional<int> ParseApiVersion(const std::string& text);
}  // namespace SystemInterpreter
