/*
 * Binds the fields of a Thresholds to named parameters, judges proposed values for them, and turns
 * the text thresholds into numbers that can be compared. AddThresholdParameters attaches the
 * validator to the integer, text and enum parameters. AllowParameterChange then picks the check by
 * parameter type and, for texts, by parameter name, so the name strings must agree between the
 * registration and the checks. The text checks use the same parsers that other code calls to read
 * the thresholds, which keeps acceptance and reading in step.
 */
#include "Thresholds.h"

#include "CpuFeatureNames.h"

#include "detectionapi/parameters/Parameter.h"
#include "detectionapi/parameters/ParameterConversion.h"
#include "detectionapi/parameters/ParameterEnum.h"
#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/parameters/ParameterType.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace SystemInterpreter
{
namespace
{
// The limits quoted here are those ParseVulkanVersion passes to Part; change both together.
constexpr const char* VulkanAccepted =
    "accepted: none or MAJOR.MINOR[.PATCH] in decimal (major up to 127, minor up to 1023, patch up to 4095)";
// Must list the same levels as the table in ParseDirect3DLevel, since this is what a refused user
// is told.
constexpr const char* Direct3DAccepted = "accepted: none, 9_1, 9_2, 9_3, 10_0, 10_1, 11_0, 11_1, 12_0, 12_1, 12_2";

// The separator goes in only once text holds something, so there is none at either end: "a" and
// "b" with " " give "a b", and an empty list gives "".
std::string Joined(const std::vector<std::string>& names, const char* separator)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : separator) + name;
    return text;
}

// The family whose feature names a feature-list threshold takes; empty for another parameter.
std::string FeatureFamily(const std::string& name)
{
    // These names must match the ones AddThresholdParameters registers. A feature parameter left
    // out here gets an empty family, and AllowText would then take any text for it.
    if (name == "RequiredX86Features" || name == "RecommendedX86Features")
        return "x86";
    if (name == "RequiredArmFeatures" || name == "RecommendedArmFeatures")
        return "arm";
    return "";
}

// The capability score levels: texts, "none" or a whole number.
bool IsScoreLevelParameter(const std::string& name)
{
    // Matches the end of the name, so one entry covers both the Minimum and the Recommended
    // parameter: "MinimumStorageIops" has 18 characters, "StorageIops" 11, and the comparison
    // starts at 7. The size test comes first because the subtraction is unsigned and would wrap
    // for a shorter name.
    for (const char* score : {"CpuScoreSingle", "CpuScoreMulti", "MemoryBandwidthMiBs", "StorageReadMiBs", "StorageIops"})
        if (name.size() > std::strlen(score) && name.compare(name.size() - std::strlen(score), std::string::npos, score) == 0)
            return true;
    return false;
}

// Returns false in every case, so that a check can record its explanation and refuse in a single
// expression.
bool Refuse(const std::string& explanation)
{
    Detection::ExplainRefusal(explanation);
    return false;
}

// Chooses the check by the parameter's exact name, or by its ending for score levels. The result
// is true when the text may be stored; otherwise Refuse has recorded what would be accepted.
bool AllowText(const std::string& name, const std::string& text)
{
    // An empty text is refused here, because ParseVulkanVersion needs two or three parts; "none"
    // is the way to require nothing. The Direct3D check below treats an empty text the same way.
    if (name == "MinimumVulkanVersion" || name == "RecommendedVulkanVersion")
        return ParseVulkanVersion(text) ? true : Refuse(VulkanAccepted);
    if (name == "MinimumDirect3DLevel" || name == "RecommendedDirect3DLevel")
        return ParseDirect3DLevel(text) ? true : Refuse(Direct3DAccepted);
    // Unlike the versions above, a score level may also be empty, which means the same as "none".
    if (IsScoreLevelParameter(name))
        return IsScoreLevel(text) ? true : Refuse("accepted: none or a whole number of up to 9 digits");
    const std::string family = FeatureFamily(name);
    // A name that no check claims, such as InstallPath, may hold any text.
    if (family.empty())
        return true;
    // An empty list and a lone "none" yield no names, so nothing is unknown and both are accepted.
    // Otherwise all the unknown names are gathered, so that one refusal reports them together.
    const std::vector<std::string> unknown = UnknownFeatures(text, family);
    if (unknown.empty())
        return true;
    return Refuse("no such " + family + " feature: " + Joined(unknown, " ") + "; accepted: none or names of " +
                  Joined(SystemKeys::CpuFeatureNames(family), " "));
}

// Decimal digits only, at most limit: no sign, no blank, no hexadecimal form.
std::optional<int> Part(const std::string& text, int limit)
{
    // Four digits are enough for the largest limit, 4095, and keep stoi at 9999 or below, so it
    // cannot throw. Leading zeros count as digits: "0003" gives 3, but "00003" is refused.
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int value = std::stoi(text);
    if (value > limit)
        return std::nullopt;
    return value;
}

// Keeps empty pieces, so n separators give n + 1 parts: "1..3" becomes "1", "" and "3".
// ParseVulkanVersion relies on this, as Part then refuses the empty piece instead of it vanishing
// unnoticed.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t begin = 0;
    for (std::size_t end = text.find(separator); end != std::string::npos; end = text.find(separator, begin))
    {
        parts.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    // The piece after the last separator, or the whole text if there was none. With "1." begin
    // equals the size, which substr allows, and the piece is empty.
    parts.push_back(text.substr(begin));
    return parts;
}
}  // namespace

// An empty result has two meanings, no level set and a text that is no level; IsScoreLevel tells
// them apart. "0" is a level and gives 0, not an empty result.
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
    // The empty text and "none" are tested by themselves because ParseScoreLevel gives nothing for
    // them although they are valid.
    return text.empty() || text == "none" || ParseScoreLevel(text).has_value();
}

// Each group of scores is asked for when measureScores is on or at least one of its levels is a
// number. With only minimumStorageIops set to "5000", storage is true while cpu and memory stay
// false.
ScoreRequests AsksForScores(const Thresholds& thresholds)
{
    // Takes pointers so that the strings are not copied into the list. A level of "0" counts as
    // set, while an unreadable text counts as none.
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
    // Read speed and operations per second share one request, so a level for either asks for the
    // whole storage measurement.
    asks.storage = thresholds.measureScores ||
                   set({&thresholds.minimumStorageReadMiBs, &thresholds.recommendedStorageReadMiBs,
                        &thresholds.minimumStorageIops, &thresholds.recommendedStorageIops});
    return asks;
}

// Returns whether the proposed value may be stored. The parameter's type decides how proposedValue
// is read: as an int, as an int index into the choices, or as zero-terminated characters. The size
// argument plays no part.
bool ThresholdValidator::AllowParameterChange(Parameter* parameter, const void* proposedValue, unsigned int)
{
    // Tested first because the cases below read through both pointers; without a parameter or a
    // value there is nothing to judge.
    if (parameter == nullptr || proposedValue == nullptr)
        return true;
    switch (parameter->Type())
    {
    case ParameterTypeInt:
        // One rule serves all integer thresholds, and 0 passes, which several of them have as
        // their default.
        return *static_cast<const int*>(proposedValue) >= 0 ? true : Refuse("accepted: a whole number, 0 or more");
    case ParameterTypeEnum:
    {
        // The typed write stores any index; one outside the choices would judge nothing.
        const int index = *static_cast<const int*>(proposedValue);
        // The sign is tested before the conversion to unsigned, which the comparison with the
        // count needs. With a count of 3, indexes 0 to 2 pass while -1 and 3 are refused. The cast
        // to ParameterEnum is valid only because the type was checked by this case.
        return index >= 0 && static_cast<unsigned int>(index) < static_cast<ParameterEnum*>(parameter)->GetChoiceCount()
                   ? true
                   : Refuse("not one of its choices");
    }
    case ParameterTypeString:
        return AllowText(parameter->GetName(), static_cast<const char*>(proposedValue));
    // Booleans end up here if they are given this validator; both of their values are valid.
    default:
        return true;
    }
}

// Each parameter is bound to the address of a field in thresholds, so the list works on that
// object and not on a copy. The name given here also selects the check in AllowText, so a text
// threshold that is added or renamed needs a matching change there.
void AddThresholdParameters(ParameterList& list, Thresholds& thresholds, ThresholdValidator& validator)
{
    list.SetName(ThresholdListName);
    list.SetDisplayName("System requirements");
    list.SetDescription("What the system interpreter requires of the machine");
    // Numbers start at 1 and follow the order of the calls, so a parameter inserted in the middle
    // shifts the number of every later one. The helpers below capture the counter by reference and
    // share it with the direct calls.
    unsigned int id = 0;
    const auto addInt = [&](const char* name, const char* description, int* value) {
        list.AddParameterInt(++id, name, description, value, &validator);
    };
    const auto addText = [&](const char* name, const char* description, std::string* value) {
        list.AddParameterString(++id, name, description, value, &validator);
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
    // FeatureFamily must know this name and the three feature names after it, or their lists go
    // unchecked.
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
    // Booleans are registered without a validator, since neither value can be wrong.
    list.AddParameterBool(++id, "CountSharedVideoMemory",
                          "Whether an integrated adapter counts with the system memory it shares",
                          &thresholds.countSharedVideoMemory, nullptr);
    addText("MinimumVulkanVersion", "Oldest Vulkan version accepted on a hardware device, 1.3 or 1.3.250 form, or none",
            &thresholds.minimumVulkanVersion);
    addText("RecommendedVulkanVersion", "Vulkan version recommended on a hardware device, 1.3 or 1.3.250 form, or none",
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
    // The field holds the index of a choice, so the order within SecureBootChoices gives the
    // stored number its meaning: 0 is off, 1 capable, 2 enabled. The same holds for the TPM and
    // storage kinds.
    list.AddParameterEnum(++id, "RequiredSecureBoot", "Secure Boot required: off, capable (UEFI firmware) or enabled",
                          SecureBootChoices, &thresholds.requiredSecureBoot, &validator);
    list.AddParameterEnum(++id, "RequiredTpm", "Trusted platform module required: none, 1.2 or 2.0", TpmChoices,
                          &thresholds.requiredTpm, &validator);
    list.AddParameterBool(++id, "AllowSoftwareRenderer",
                          "Whether a software rasterizer meets the Vulkan levels where no hardware device does",
                          &thresholds.allowSoftwareRenderer, nullptr);
    // The validator is attached, but AllowText has no rule for this name and accepts any path,
    // including an empty one.
    addText("InstallPath", "Where the program will be installed; empty: the home directory", &thresholds.installPath);
    list.AddParameterEnum(++id, "RequiredStorageKind",
                          "Kind of disk required where the program is installed: none, ssd (or nvme) or nvme",
                          StorageKindChoices, &thresholds.requiredStorageKind, &validator);
    list.AddParameterBool(++id, "RequireGpt", "Whether the system disk must have a GUID partition table (GPT)",
                          &thresholds.requireGpt, nullptr);
    list.AddParameterBool(++id, "RequireHardwareVirtualization",
                          "Whether the system must be able to use the processor's hardware virtualization",
                          &thresholds.requireHardwareVirtualization, nullptr);
    list.AddParameterBool(++id, "AllowVirtualMachine", "Whether a virtual machine guest is accepted",
                          &thresholds.allowVirtualMachine, nullptr);
    // Score levels are texts and not integers so that "none" stays distinct from 0, which is a
    // level and asks for a measurement.
    addText("MinimumCpuScoreSingle", "Processor score on one thread below which the machine fails, or none",
             &thresholds.minimumCpuScoreSingle);
    addText("RecommendedCpuScoreSingle", "Processor score on one thread recommended, or none",
             &thresholds.recommendedCpuScoreSingle);
    addText("MinimumCpuScoreMulti", "Processor score on every usable processor below which the machine fails, or none",
             &thresholds.minimumCpuScoreMulti);
    addText("RecommendedCpuScoreMulti", "Processor score on every usable processor recommended, or none",
             &thresholds.recommendedCpuScoreMulti);
    // An integer and not a level: it cannot be "none", and its name does not end like the score
    // levels do.
    addInt("CpuScoreVersion", "Version of the processor score the levels were taken with", &thresholds.cpuScoreVersion);
    addText("MinimumMemoryBandwidthMiBs", "Memory copy bandwidth below which the machine fails, MiB/s, or none",
             &thresholds.minimumMemoryBandwidthMiBs);
    addText("RecommendedMemoryBandwidthMiBs", "Memory copy bandwidth recommended, MiB/s, or none",
             &thresholds.recommendedMemoryBandwidthMiBs);
    addText("MinimumStorageReadMiBs", "Sequential reads where the program is installed below which the machine fails, MiB/s, or none",
             &thresholds.minimumStorageReadMiBs);
    addText("RecommendedStorageReadMiBs", "Sequential reads where the program is installed recommended, MiB/s, or none",
             &thresholds.recommendedStorageReadMiBs);
    addText("MinimumStorageIops", "Random 4 KiB reads per second where the program is installed below which the machine fails, or none",
             &thresholds.minimumStorageIops);
    addText("RecommendedStorageIops", "Random 4 KiB reads per second where the program is installed recommended, or none",
             &thresholds.recommendedStorageIops);
    list.AddParameterBool(++id, "MeasureScores", "Whether the capability scores are measured where no level asks for them",
                          &thresholds.measureScores, nullptr);
}

// Names keep their order and their duplicates.
std::vector<std::string> ParseFeatureList(const std::string& text)
{
    std::vector<std::string> names;
    std::istringstream words(text);
    std::string word;
    // Extraction skips runs of whitespace, so leading, trailing or doubled blanks produce no empty
    // names, and an empty text gives an empty list.
    while (words >> word)
    {
        for (char& c : word)
            c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;  // ASCII: no locale's rule
        names.push_back(word);
    }
    // Tested after the change to lower case, so "NONE" works too. Beside other names, "none" stays
    // in the list and is looked up like a feature name.
    if (names.size() == 1 && names[0] == "none")
        names.clear();
    return names;
}

std::vector<std::string> UnknownFeatures(const std::string& text, const std::string& family)
{
    // The names searched for are already in lower case and must match exactly, so "AVX2" is found
    // only if the table holds "avx2".
    const std::vector<std::string>& known = SystemKeys::CpuFeatureNames(family);
    std::vector<std::string> unknown;
    for (const std::string& name : ParseFeatureList(text))
        if (std::find(known.begin(), known.end(), name) == known.end())
            unknown.push_back(name);
    return unknown;
}

std::optional<int> ParseVulkanVersion(const std::string& text)
{
    // Zero compares below or equal to every version, so it demands nothing. Only this spelling
    // counts: "None" falls through and is refused for having one part.
    if (text == "none")
        return 0;
    const std::vector<std::string> parts = Split(text, '.');
    if (parts.size() != 2 && parts.size() != 3)
        return std::nullopt;
    const std::optional<int> major = Part(parts[0], 127);
    const std::optional<int> minor = Part(parts[1], 1023);
    // A missing patch counts as 0, so "1.3" and "1.3.0" give the same number.
    const std::optional<int> patch = parts.size() == 3 ? Part(parts[2], 4095) : std::optional<int>(0);
    if (!major || !minor || !patch)
        return std::nullopt;
    // The limits keep the patch within 12 bits and the minor within 10, so the fields do not
    // overlap, and a major of 127 still fits a positive int. "1.3.250" gives 4194304 + 12288 + 250
    // = 4206842, so plain integer comparison orders versions correctly.
    return *major << 22 | *minor << 12 | *patch;
}

std::optional<int> ParseDirect3DLevel(const std::string& text)
{
    if (text == "none")
        return 0;
    // Only exact entries of this table are levels, so a well-formed text such as "9_4" gives
    // nothing.
    static const char* const levels[] = {"9_1", "9_2", "9_3", "10_0", "10_1", "11_0", "11_1", "12_0", "12_1", "12_2"};
    for (const char* level : levels)
        if (text == level)
        {
            // Only table entries get this far, so the separator exists and stoi cannot fail. "9_3"
            // gives 9003 and "10_0" gives 10000, the right order, which comparing the texts would
            // reverse.
            const std::size_t separator = text.find('_');
            return std::stoi(text.substr(0, separator)) * 1000 + std::stoi(text.substr(separator + 1));
        }
    return std::nullopt;
}
// Compares the texts without parsing them, so "0.0" asks for the probe although it parses to 0
// just as "none" does. A recommended level asks for it as much as a minimum.
bool AsksForGraphicsProbe(const Thresholds& thresholds)
{
    for (const std::string* level : {&thresholds.minimumVulkanVersion, &thresholds.recommendedVulkanVersion,
                                     &thresholds.minimumDirect3DLevel, &thresholds.recommendedDirect3DLevel})
        if (!level->empty() && *level != "none")
            return true;
    return false;
}
}  // namespace SystemInterpreter
