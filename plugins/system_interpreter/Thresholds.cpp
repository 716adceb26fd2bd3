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
    addInt("MinimumPhysicalCores", "Physical processor cores below which the machine fails",
           &thresholds.minimumPhysicalCores);
    addInt("RecommendedPhysicalCores", "Physical processor cores recommended", &thresholds.recommendedPhysicalCores);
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
