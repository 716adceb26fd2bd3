#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace SystemTests::Linux
{
/// What /proc/cpuinfo tells, summed over its per-processor blocks.
struct CpuInfoText
{
    unsigned int processors = 0;              ///< "processor" entries
    std::vector<unsigned int> processorNumbers;  ///< their numbers, ascending, where they are numbers
    std::optional<std::string> modelName;     ///< "model name" (x86, some ARM kernels)
    std::optional<std::string> cpuLine;       ///< "cpu" (POWER: the model)
    std::optional<std::string> vendorId;      ///< "vendor_id" (x86), "vendor" (ia64)
    std::optional<std::string> hardware;      ///< "Hardware" (32-bit ARM boards)
    std::optional<unsigned int> implementer;  ///< "CPU implementer" (ARM)
    std::optional<unsigned int> part;         ///< "CPU part" (ARM)
    std::set<std::string> packageIds;         ///< distinct "physical id" values
    std::set<std::string> cores;              ///< distinct "physical id"/"core id" pairs
    /// The "physical id" and the "physical id"/"core id" pair of each numbered processor.
    std::map<unsigned int, std::pair<std::string, std::string>> placeOf;
    std::optional<unsigned int> coresPerPackage;  ///< "cpu cores"
    std::optional<double> maxMHz;             ///< the highest "cpu MHz"
    std::optional<std::set<std::string>> flags;  ///< "flags" (x86) or "Features" (ARM), as written
};

/// proc/cpuinfo below a root as read once for the measurements of a run that need it: parsed,
/// or why it could not be read.
struct CpuInfoFile
{
    std::string root;
    std::optional<CpuInfoText> parsed;  ///< nothing when the file could not be read
    std::string failure;                ///< why not

    const std::string& Root() const { return root; }
};

/// The distinct "physical id"/"core id" pairs, and the "physical id" values, of the processors
/// given (those without both ids count for nothing).
inline std::set<std::string> CoresOf(const CpuInfoText& info, const std::vector<unsigned int>& processors,
                                     bool packagesOnly = false)
{
    std::set<std::string> found;
    for (const unsigned int cpu : processors)
        if (const auto it = info.placeOf.find(cpu); it != info.placeOf.end())
            found.insert(packagesOnly ? it->second.first : it->second.second);
    return found;
}

/// Parses the text of /proc/cpuinfo. Lines are "key<tabs>: value"; unknown keys are ignored.
CpuInfoText ParseCpuInfo(const std::string& text);

/// The flag names of /proc/cpuinfo turned into the canonical feature names: "pni" is "sse3",
/// "sha_ni" is "sha", "asimd" is "neon" (64-bit ARM) and "fp" is "vfp"; the rest stay.
std::set<std::string> CanonicalFeatures(std::set<std::string> flags);

/// The vendor behind an ARM "CPU implementer" code, if it is one we know.
std::optional<std::string> ArmVendorName(unsigned int implementer);

/// A model name for an ARM implementer and part: the core's name when we know it, else the
/// vendor with the part number.
std::optional<std::string> ArmCpuName(std::optional<unsigned int> implementer, std::optional<unsigned int> part);
}  // namespace SystemTests::Linux
