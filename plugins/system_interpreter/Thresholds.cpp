#include "Thresholds.h"

#include "detectionapi/parameters/Parameter.h"
#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/parameters/ParameterType.h"

#include <cstdio>
#include <sstream>

namespace SystemInterpreter
{
bool NonNegativeValidator::AllowParameterChange(Parameter* parameter, const void* proposedValue, unsigned int)
{
    if (parameter == nullptr || proposedValue == nullptr || parameter->Type() != ParameterTypeInt)
        return true;
    return *static_cast<const int*>(proposedValue) >= 0;
}

std::optional<int> ParseScoreLevel(const std::string& text)
{
    if (text.empty() || text == "none")
        return std::nullopt;
    // Nine digits at most: below 2^31, so that stoi cannot throw.
    if (text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoi(text);
}

bool IsScoreLevel(const std::string& text)
{
    return text.empty() || text == "none" || ParseScoreLevel(text).has_value();
}

ScoreRequests AsksForScores(const Thresholds& thresholds)
{
    const auto set = [](std::initializer_list<const std::string*> levels) {
        for (const std::string* level : levels)
            if (ParseScoreLevel(*level))
                return true;
        return false;
    };
    ScoreRequests asks;
    asks.cpu = thresholds.measureScores || set({&thresholds.minimumCpuScoreSingle, &thresholds.recommendedCpuScoreSingle,
                                                &thresholds.minimumCpuScoreMulti, &thresholds.recommendedCpuScoreMulti});
    asks.memory = thresholds.measureScores ||
                  set({&thresholds.minimumMemoryBandwidthMiBs, &thresholds.recommendedMemoryBandwidthMiBs});
    asks.storage = thresholds.measureScores ||
                   set({&thresholds.minimumStorageReadMiBs, &thresholds.recommendedStorageReadMiBs,
                        &thresholds.minimumStorageIops, &thresholds.recommendedStorageIops});
    return asks;
}

bool ScoreLevelValidator::AllowParameterChange(Parameter* parameter, const void* proposedValue, unsigned int)
{
    if (parameter == nullptr || proposedValue == nullptr || parameter->Type() != ParameterTypeString)
        return true;
    return IsScoreLevel(static_cast<const char*>(proposedValue));
}

void AddThresholdParameters(ParameterList& list, Thresholds& thresholds, NonNegativeValidator& validator)
{
    list.SetName(ThresholdListName);
    list.SetDisplayName("System requirements");
    list.SetDescription("What the system interpreter requires of the machine");
    unsigned int id = 0;
    const auto addInt = [&](const char* name, const char* description, int* value) {
        list.AddParameterInt(++id, name, description, value, &validator);
    };
    const auto addText = [&](const char* name, const char* description, std::string* value) {
        list.AddParameterString(++id, name, description, value, nullptr);
    };
    addInt("MinimumMemoryMiB", "Physical memory below which the machine fails, MiB", &thresholds.minimumMemoryMiB);
    addInt("RecommendedMemoryMiB", "Physical memory recommended, MiB", &thresholds.recommendedMemoryMiB);
    addInt("MemoryToleranceMiB", "Added to the measured memory before judging it, MiB", &thresholds.memoryToleranceMiB);
    addInt("MinimumLogicalProcessors", "Logical processors below which the machine fails",
           &thresholds.minimumLogicalProcessors);
    addInt("RecommendedLogicalProcessors", "Logical processors recommended", &thresholds.recommendedLogicalProcessors);
    addInt("MinimumFreeDiskMiB", "Free space in the home directory below which the machine fails, MiB",
           &thresholds.minimumFreeDiskMiB);
    addInt("RecommendedFreeDiskMiB", "Free space in the home directory recommended, MiB",
           &thresholds.recommendedFreeDiskMiB);
    addInt("MinimumLinuxMajor", "Oldest Linux kernel accepted, major version", &thresholds.minimumLinuxMajor);
    addInt("MinimumLinuxMinor", "Oldest Linux kernel accepted, minor version", &thresholds.minimumLinuxMinor);
    addInt("MinimumWindowsMajor", "Oldest Windows accepted, major version", &thresholds.minimumWindowsMajor);
    addInt("MinimumWindowsMinor", "Oldest Windows accepted, minor version", &thresholds.minimumWindowsMinor);
    addText("RequiredX86Features", "Instruction-set features an x86 processor must have", &thresholds.requiredX86Features);
    addText("RecommendedX86Features", "Instruction-set features recommended for an x86 processor",
            &thresholds.recommendedX86Features);
    addText("RequiredArmFeatures", "Instruction-set features an ARM processor must have", &thresholds.requiredArmFeatures);
    addText("RecommendedArmFeatures", "Instruction-set features recommended for an ARM processor",
            &thresholds.recommendedArmFeatures);
    addInt("MinimumVideoMemoryMiB", "Video memory below which the machine fails, MiB", &thresholds.minimumVideoMemoryMiB);
    addInt("RecommendedVideoMemoryMiB", "Video memory recommended, MiB", &thresholds.recommendedVideoMemoryMiB);
    addInt("MinimumDisplayAdapters", "Display adapters below which the machine fails", &thresholds.minimumDisplayAdapters);
    addInt("RecommendedDisplayAdapters", "Display adapters recommended", &thresholds.recommendedDisplayAdapters);
    list.AddParameterBool(++id, "CountSharedVideoMemory",
                          "Whether an integrated adapter counts with the system memory it shares",
                          &thresholds.countSharedVideoMemory, nullptr);
    addText("MinimumVulkanVersion", "Oldest Vulkan version accepted, 1.3 form, or none",
            &thresholds.minimumVulkanVersion);
    addText("RecommendedVulkanVersion", "Vulkan version recommended, 1.3 form, or none",
            &thresholds.recommendedVulkanVersion);
    addText("MinimumDirect3DLevel", "Lowest Direct3D feature level accepted, 12_0 form, or none",
            &thresholds.minimumDirect3DLevel);
    addText("RecommendedDirect3DLevel", "Direct3D feature level recommended, 12_0 form, or none",
            &thresholds.recommendedDirect3DLevel);
    list.AddParameterBool(++id, "EitherGraphicsApi",
                          "Whether meeting the Vulkan or the Direct3D requirement suffices where both are judged",
                          &thresholds.eitherGraphicsApi, nullptr);
    list.AddParameterBool(++id, "RequireUefi", "Whether the machine must start from UEFI firmware",
                          &thresholds.requireUefi, nullptr);
    addText("RequiredSecureBoot", "Secure Boot required: off, capable (UEFI firmware) or enabled",
            &thresholds.requiredSecureBoot);
    addText("RequiredTpm", "Trusted platform module required: none, 1.2 or 2.0", &thresholds.requiredTpm);
    addText("InstallPath", "Where the program will be installed; empty: the home directory", &thresholds.installPath);
    list.AddParameterEnum(++id, "RequiredStorageKind",
                          "Kind of disk required where the program is installed: none, ssd (or nvme) or nvme",
                          std::string(StorageKindChoices), &thresholds.requiredStorageKind, nullptr);
    list.AddParameterBool(++id, "RequireGpt", "Whether the system disk must have a GUID partition table (GPT)",
                          &thresholds.requireGpt, nullptr);
    list.AddParameterBool(++id, "RequireHardwareVirtualization",
                          "Whether the system must be able to use the processor's hardware virtualization",
                          &thresholds.requireHardwareVirtualization, nullptr);
    list.AddParameterBool(++id, "AllowVirtualMachine", "Whether a virtual machine guest is accepted",
                          &thresholds.allowVirtualMachine, nullptr);
    static ScoreLevelValidator scoreLevels;
    const auto addLevel = [&](const char* name, const char* description, std::string* value) {
        list.AddParameterString(++id, name, description, value, &scoreLevels);
    };
    addLevel("MinimumCpuScoreSingle", "Processor score on one thread below which the machine fails, or none",
             &thresholds.minimumCpuScoreSingle);
    addLevel("RecommendedCpuScoreSingle", "Processor score on one thread recommended, or none",
             &thresholds.recommendedCpuScoreSingle);
    addLevel("MinimumCpuScoreMulti", "Processor score on every usable processor below which the machine fails, or none",
             &thresholds.minimumCpuScoreMulti);
    addLevel("RecommendedCpuScoreMulti", "Processor score on every usable processor recommended, or none",
             &thresholds.recommendedCpuScoreMulti);
    addInt("CpuScoreVersion", "Version of the processor score the levels were taken with", &thresholds.cpuScoreVersion);
    addLevel("MinimumMemoryBandwidthMiBs", "Memory copy bandwidth below which the machine fails, MiB/s, or none",
             &thresholds.minimumMemoryBandwidthMiBs);
    addLevel("RecommendedMemoryBandwidthMiBs", "Memory copy bandwidth recommended, MiB/s, or none",
             &thresholds.recommendedMemoryBandwidthMiBs);
    addLevel("MinimumStorageReadMiBs", "Sequential reads where the program is installed below which the machine fails, MiB/s, or none",
             &thresholds.minimumStorageReadMiBs);
    addLevel("RecommendedStorageReadMiBs", "Sequential reads where the program is installed recommended, MiB/s, or none",
             &thresholds.recommendedStorageReadMiBs);
    addLevel("MinimumStorageIops", "Random 4 KiB reads per second where the program is installed below which the machine fails, or none",
             &thresholds.minimumStorageIops);
    addLevel("RecommendedStorageIops", "Random 4 KiB reads per second where the program is installed recommended, or none",
             &thresholds.recommendedStorageIops);
    list.AddParameterBool(++id, "MeasureScores", "Whether the capability scores are measured where no level asks for them",
                          &thresholds.measureScores, nullptr);
}

std::vector<std::string> ParseFeatureList(const std::string& text)
{
    std::vector<std::string> names;
    std::istringstream words(text);
    std::string word;
    while (words >> word)
    {
        for (char& c : word)
            c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;  // ASCII: no locale's rule
        names.push_back(word);
    }
    if (names.size() == 1 && names[0] == "none")
        names.clear();
    return names;
}

std::optional<int> ParseApiVersion(const std::string& text)
{
    if (text.empty() || text == "none")
        return 0;
    unsigned int major = 0;
    unsigned int minor = 0;
    char separator = 0;
    int used = 0;
    if (std::sscanf(text.c_str(), "%3u%c%3u%n", &major, &separator, &minor, &used) != 3 ||
        (separator != '.' && separator != '_'))
        return std::nullopt;
    // A Vulkan version may go on with its patch number; nothing else may follow.
    const std::string rest = text.substr(static_cast<std::size_t>(used));
    if (!rest.empty() && (separator != '.' || rest[0] != '.' || rest.find_first_not_of("0123456789", 1) != std::string::npos ||
                          rest.size() == 1))
        return std::nullopt;
    return static_cast<int>(major * 1000 + minor);
}
bool AsksForGraphicsProbe(const Thresholds& thresholds)
{
    for (const std::string* level : {&thresholds.minimumVulkanVersion, &thresholds.recommendedVulkanVersion,
                                     &thresholds.minimumDirect3DLevel, &thresholds.recommendedDirect3DLevel})
        if (!level->empty() && *level != "none")
            return true;
    return false;
}
}  // namespace SystemInterpreter
