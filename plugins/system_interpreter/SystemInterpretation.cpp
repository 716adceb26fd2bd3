#include "SystemInterpretation.h"

#include "BenchmarkResultKeys.h"
#include "Format.h"
#include "HardwareResultKeys.h"
#include "RecordDescriptions.h"
#include "ResultReader.h"
#include "SystemResultKeys.h"
#include "common/UnknownReason.h"

#include "detectionapi/interpretation/InformationInt.h"
#include "detectionapi/interpretation/InformationOs.h"
#include "detectionapi/interpretation/InformationString.h"
#include "detectionapi/interpretation/MinimumRecommendedRequirementInt.h"
#include "detectionapi/interpretation/MinimumRecommendedRequirementIntAlternate.h"
#include "detectionapi/interpretation/RequirementIntAlternate.h"
#include "detectionapi/interpretation/RequirementOs.h"
#include "detectionapi/localization/LocalizedString.h"

#include <algorithm>
#include <climits>
#include <type_traits>
#include <utility>

namespace SystemInterpreter
{
namespace
{
using namespace SystemKeys;

// A corrupt count must not make us read billions of missing keys.
constexpr std::uint32_t MaxDevices = 64;

int ToInt(std::uint32_t value)
{
    return value > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(value);
}

// The texts that are there, joined by separator.
std::string Join(const std::vector<std::string>& parts, const char* separator)
{
    std::string text;
    for (const std::string& part : parts)
        if (!part.empty())
            text += (text.empty() ? "" : separator) + part;
    return text;
}

std::string Unknown()
{
    return GetLocalizedString("unknown");
}

// The choice at index of a ";"-terminated choice text; empty out of its range.
std::string ChoiceAt(const std::string& choices, int index)
{
    std::size_t start = 0;
    for (int i = 0; index >= 0; ++i)
    {
        const std::size_t end = choices.find(';', start);
        if (end == std::string::npos)
            break;
        if (i == index)
            return choices.substr(start, end - start);
        start = end + 1;
    }
    return std::string();
}

class Builder
{
public:
    Builder(const Detection::IResultDatabase& database, const Thresholds& thresholds, RecordKeeper& keeper,
            std::vector<Information*>& requirements, std::vector<Information*>& information)
        : m_db(database), m_thresholds(thresholds), m_keeper(keeper), m_requirements(requirements),
          m_information(information)
    {
    }

    Summary Build()
    {
        OperatingSystem();
        Processor();
        Memory();
        Storage();
        Displays();
        GraphicsApis();
        PlatformSecurity();
        Virtualization();
        Scores();
        m_summary.verdict = OverallVerdict();
        return m_summary;
    }

private:
    template <class Record, class... Arguments>
    void Inform(Arguments&&... arguments)
    {
        Record* record = m_keeper.Make<Record>(std::forward<Arguments>(arguments)...);
        m_information.push_back(record);
        RecordDescription description;
        description.unit = UnitOf(record->GetTagName());
        if constexpr (std::is_same_v<Record, InformationInt>)
            description.number = record->GetValue();
        Describe(*record, std::move(description));
    }

    // Every record shows the group of the part of the machine being built.
    void Describe(const Information& record, RecordDescription description) const
    {
        description.group = m_group;
        DescribeRecord(record, std::move(description));
    }

    template <class Record, class... Arguments>
    void Require(Arguments&&... arguments)
    {
        Record* record = m_keeper.Make<Record>(std::forward<Arguments>(arguments)...);
        record->Test();
        Keep(record);
    }

    // A requirement whose measurement is missing: shown, but not judged.
    void NotJudged(const char* tag, const std::string& description, int minimum, int recommended)
    {
        Keep(m_keeper.Make<MinimumRecommendedRequirementIntAlternate>(tag, description, minimum, recommended, 0,
                                                                      Unknown()));
    }

    void Keep(Information* record)
    {
        m_requirements.push_back(record);
        m_own.push_back(record);
    }

    // An amount judged against a minimum and a recommended level, or not judged when unknown.
    void RequireAmount(const char* tag, const std::string& description, int minimum, int recommended,
                       std::optional<std::uint32_t> value, int tolerance = 0)
    {
        if (value)
            Require<MinimumRecommendedRequirementInt>(tag, description, minimum, recommended, ToInt(*value), tolerance);
        else
            NotJudged(tag, description, minimum, recommended);
        const Information& record = *m_requirements.back();
        Describe(record, DescribeAmount(tag, minimum, recommended, value ? std::optional<int>(ToInt(*value)) : std::nullopt,
                                        tolerance, record.GetTestResult()));
    }

    void OperatingSystem()
    {
        m_group = "system";
        const auto name = ReadText(m_db, OsName);
        const auto kernel = ReadText(m_db, OsKernelName);
        const auto release = ReadText(m_db, OsKernelRelease);
        const auto architecture = ReadText(m_db, OsArchitecture);
        const auto major = ReadNumber(m_db, OsVersionMajor);
        const auto minor = ReadNumber(m_db, OsVersionMinor);
        const auto family = ReadText(m_db, OsFamily);
        if (!name && !kernel && !release && !family)
            return;

        InformationOsDefinition current;
        current.name = name ? *name : kernel ? *kernel : Unknown();
        current.major = major.value_or(0);
        current.minor = minor.value_or(0);
        const std::string description =
            Join({Join({kernel.value_or(""), release.value_or("")}, " "), architecture.value_or("")}, ", ");
        Inform<InformationOs>("OperatingSystem", description, current);
        m_summary.operatingSystem = Join({current.name, release.value_or("")}, " ");

        InformationOsDefinition required;
        if (family == std::string("linux"))
        {
            required.name = "Linux";
            required.major = static_cast<unsigned int>(m_thresholds.minimumLinuxMajor);
            required.minor = static_cast<unsigned int>(m_thresholds.minimumLinuxMinor);
        }
        else if (family == std::string("windows"))
        {
            required.name = "Windows";
            required.major = static_cast<unsigned int>(m_thresholds.minimumWindowsMajor);
            required.minor = static_cast<unsigned int>(m_thresholds.minimumWindowsMinor);
        }
        else
        {
            return;  // no requirement for a system we set none for
        }
        const std::string requirement = Text("OsRequirementDescription", "{1} {2}.{3} or later",
                                                {required.name, std::to_string(required.major),
                                                 std::to_string(required.minor)});
        // The version judged is the system's own (the kernel's on Linux), which the distribution's
        // name does not tell: both are shown.
        InformationOsDefinition judged = current;
        judged.name = Join({current.name, Format("%s %u.%u", kernel.value_or(required.name).c_str(), current.major,
                                                 current.minor)},
                           ", ");
        if (major)
            Require<RequirementOs>("OsRequirement", requirement, required, judged);
        else
            Keep(m_keeper.Make<RequirementOs>("OsRequirement", requirement, required, current));
        RecordDescription levels =
            DescribeLevels("OsRequirement", Format("%s %u.%u", required.name.c_str(), required.major, required.minor), "");
        levels.minimumParameter = LevelParametersOf("OsRequirement", family.value_or("")).minimum;
        if (major)
            levels.valueText = Format("%u.%u", current.major, current.minor);
        Describe(*m_requirements.back(), std::move(levels));
    }

    void Processor()
    {
        m_group = "processor";
        const auto name = ReadText(m_db, CpuName);
        const auto vendor = ReadText(m_db, CpuVendor);
        const auto family = ReadText(m_db, CpuArchitecture);
        const auto logical = ReadNumber(m_db, CpuLogicalCores);
        const auto physical = ReadNumber(m_db, CpuPhysicalCores);
        const auto packages = ReadNumber(m_db, CpuPackages);
        const auto frequency = ReadNumber(m_db, CpuFrequencyMHz);
        const auto features = ReadText(m_db, CpuFeatures);
        const auto usable = ReadNumber(m_db, CpuUsableCores);
        const auto performance = ReadNumber(m_db, CpuPerformanceCores);
        const auto efficiency = ReadNumber(m_db, CpuEfficiencyCores);
        // What this process can use is what a requirement is about; the host's figure is shown
        // beside it when a cpuset, an affinity mask or a quota keeps it lower.
        const bool limited = usable && logical && *usable < *logical;

        if (name)
            Inform<InformationString>("Processor", Join({vendor.value_or(""), family.value_or("")}, ", "), *name);
        m_summary.processor = name.value_or("");
        if (logical)
            Inform<InformationInt>("LogicalProcessors", "", ToInt(*logical));
        if (usable && (!logical || *usable != *logical))
            Inform<InformationInt>("UsableProcessors",
                                   logical ? Text("UsableProcessorsDescription", "of {1} logical processors",
                                                  {std::to_string(*logical)})
                                           : "",
                                   ToInt(*usable));
        if (physical)
        {
            const std::string description =
                packages ? Text("PhysicalCoresDescription", "in {1} package(s)", {std::to_string(*packages)}) : "";
            Inform<InformationInt>("PhysicalCores", description, ToInt(*physical));
        }
        if (performance && efficiency)
        {
            const std::string description = Text("CoreKindDescription", "physical cores");
            Inform<InformationInt>("PerformanceCores", description, ToInt(*performance));
            Inform<InformationInt>("EfficiencyCores", description, ToInt(*efficiency));
        }
        if (frequency)
            Inform<InformationInt>("ProcessorFrequency", "MHz", ToInt(*frequency));
        if (features)
            Inform<InformationString>("ProcessorFeatures", "", *features);
        if (logical)
            m_summary.logicalProcessors = ToInt(*logical);

        const std::string levels = Text("CoreRequirementDescription", "minimum {1}, recommended {2} logical processors",
                                        {std::to_string(m_thresholds.minimumLogicalProcessors),
                                         std::to_string(m_thresholds.recommendedLogicalProcessors)});
        RequireAmount("CoreRequirement",
                      limited ? levels + "; " +
                                    Text("UsableProcessorsLimit", "{1} usable of {2} logical processors",
                                         {std::to_string(*usable), std::to_string(*logical)})
                              : levels,
                      m_thresholds.minimumLogicalProcessors, m_thresholds.recommendedLogicalProcessors,
                      usable ? usable : logical);
        ProcessorFeatures(family, features.has_value());
    }

    // Missing required features fail; missing recommended ones, with every required one there,
    // are below recommended. The count judged is: the required features present, plus the
    // recommended ones present once no required feature is missing.
    void ProcessorFeatures(const std::optional<std::string>& family, bool measured)
    {
        std::vector<std::string> required;
        std::vector<std::string> recommended;
        if (family == std::string("x86"))
        {
            required = ParseFeatureList(m_thresholds.requiredX86Features);
            recommended = ParseFeatureList(m_thresholds.recommendedX86Features);
        }
        else if (family == std::string("arm"))
        {
            required = ParseFeatureList(m_thresholds.requiredArmFeatures);
            recommended = ParseFeatureList(m_thresholds.recommendedArmFeatures);
        }
        if (required.empty() && recommended.empty())
            return;
        const int minimum = static_cast<int>(required.size());
        const int full = static_cast<int>(required.size() + recommended.size());
        const std::string description = Join(
            {required.empty() ? "" : Text("RequiredFeatures", "required: {1}", {Join(required, " ")}),
             recommended.empty() ? "" : Text("RecommendedFeatures", "recommended: {1}", {Join(recommended, " ")})},
            "; ");
        RecordDescription levels = DescribeLevels("ProcessorFeatureRequirement", std::to_string(minimum), std::to_string(full));
        levels.minimumNumber = minimum;
        levels.recommendedNumber = full;
        const LevelParameters parameters = LevelParametersOf("ProcessorFeatureRequirement", family.value_or(""));
        levels.minimumParameter = parameters.minimum;
        levels.recommendedParameter = parameters.recommended;
        if (!measured)
        {
            NotJudged("ProcessorFeatureRequirement", description, minimum, full);
            Describe(*m_requirements.back(), std::move(levels));
            return;
        }
        std::vector<std::string> missing;
        const auto present = [&](const std::vector<std::string>& names) {
            int count = 0;
            for (const std::string& feature : names)
            {
                if (ReadFlag(m_db, CpuFeatureFormat, feature.c_str()).value_or(false))
                    ++count;
                else
                    missing.push_back(feature);
            }
            return count;
        };
        const int requiredPresent = present(required);
        const int recommendedPresent = present(recommended);
        const int value = requiredPresent == minimum ? minimum + recommendedPresent : requiredPresent;
        const std::string text =
            missing.empty() ? Join({Join(required, " "), Join(recommended, " ")}, " ")
                            : GetLocalizedString("missing") + ": " + Join(missing, " ");
        Require<MinimumRecommendedRequirementIntAlternate>("ProcessorFeatureRequirement", description, minimum, full,
                                                            value, text);
        // The features this processor has of the module's table, as a feature level is written.
        levels.valueText = ReadText(m_db, CpuFeatures).value_or("");
        Describe(*m_requirements.back(), std::move(levels));
    }

    void Memory()
    {
        m_group = "memory";
        const auto total = ReadNumber(m_db, MemoryTotalMiB);
        const auto available = ReadNumber(m_db, MemoryAvailableMiB);
        const auto swapTotal = ReadNumber(m_db, SwapTotalMiB);
        const auto swapFree = ReadNumber(m_db, SwapFreeMiB);
        const auto usable = ReadNumber(m_db, MemoryUsableMiB);
        const bool limited = usable && total && *usable < *total;
        if (total)
            Inform<InformationInt>("PhysicalMemory", "MiB", ToInt(*total));
        if (usable && (!total || *usable != *total))
            Inform<InformationInt>("UsableMemory",
                                   total ? Text("UsableMemoryDescription", "MiB of {1} MiB", {std::to_string(*total)})
                                         : "MiB",
                                   ToInt(*usable));
        if (available)
            Inform<InformationInt>("AvailableMemory", "MiB", ToInt(*available));
        if (swapTotal)
        {
            const std::string description =
                swapFree ? Text("SwapSpaceDescription", "MiB, {1} MiB free", {std::to_string(*swapFree)}) : "MiB";
            Inform<InformationInt>("SwapSpace", description, ToInt(*swapTotal));
        }
        if (total)
            m_summary.memoryMiB = ToInt(*total);

        // The tolerance makes up for memory the firmware keeps, which a cgroup limit never
        // includes: it is added to the physical memory only.
        const std::string levels = Text("MemoryRequirementDescription", "minimum {1} MiB, recommended {2} MiB",
                                        {std::to_string(m_thresholds.minimumMemoryMiB),
                                         std::to_string(m_thresholds.recommendedMemoryMiB)});
        RequireAmount("MemoryRequirement",
                      limited ? levels + "; " +
                                    Text("MemoryLimit", "limit {1} MiB of {2} MiB",
                                         {std::to_string(*usable), std::to_string(*total)})
                              : levels,
                      m_thresholds.minimumMemoryMiB, m_thresholds.recommendedMemoryMiB, usable ? usable : total,
                      limited ? 0 : m_thresholds.memoryToleranceMiB);
    }

    void Storage()
    {
        m_group = "storage";
        struct Place
        {
            const char* which;
            const char* spaceTag;
            const char* kindTag;
        };
        // The install path, where one is set, is what the program needs room on; else the home
        // directory, where an application keeps its data, with the working directory standing in
        // when the home directory could not be measured.
        const bool install = !m_thresholds.installPath.empty();
        std::optional<std::uint32_t> judgedFree;
        std::optional<std::string> judgedKind;
        std::string judgedPath = install ? m_thresholds.installPath : std::string();
        bool judged = install;
        for (const Place& place : {Place{StorageInstall, "InstallDiskSpace", "InstallDiskKind"},
                                   Place{StorageHome, "HomeDiskSpace", "HomeDiskKind"},
                                   Place{StorageWorking, "WorkingDiskSpace", "WorkingDiskKind"}})
        {
            if (place.which == StorageInstall && !install)
                continue;
            const auto path = ReadText(m_db, StoragePathFormat, place.which);
            const auto total = ReadNumber(m_db, StorageTotalFormat, place.which);
            const auto free = ReadNumber(m_db, StorageFreeFormat, place.which);
            const auto kind = ReadText(m_db, StorageKindFormat, place.which);
            if (free)
            {
                const std::string description = total ? Text("DiskSpaceDescription", "MiB free of {1} MiB in {2}",
                                                             {std::to_string(*total), path.value_or("")})
                                                      : Text("DiskSpaceFreeDescription", "MiB free in {1}",
                                                             {path.value_or("")});
                Inform<InformationInt>(place.spaceTag, description, ToInt(*free));
            }
            if (kind)
                Inform<InformationString>(place.kindTag, path.value_or(""), *kind);
            if (place.which == StorageInstall || (!judged && free))
            {
                judged = true;
                judgedFree = free;
                judgedKind = kind;
                if (path)
                    judgedPath = *path;
            }
        }
        if (judgedFree)
            m_summary.freeDiskMiB = ToInt(*judgedFree);

        RequireAmount("DiskSpaceRequirement",
                      judgedPath.empty()
                          ? Text("DiskSpaceRequirementDescription", "minimum {1} MiB, recommended {2} MiB free",
                                 {std::to_string(m_thresholds.minimumFreeDiskMiB),
                                  std::to_string(m_thresholds.recommendedFreeDiskMiB)})
                          : Text("DiskSpaceRequirementPlaceDescription",
                                 "minimum {1} MiB, recommended {2} MiB free in {3}",
                                 {std::to_string(m_thresholds.minimumFreeDiskMiB),
                                  std::to_string(m_thresholds.recommendedFreeDiskMiB), judgedPath}),
                      m_thresholds.minimumFreeDiskMiB, m_thresholds.recommendedFreeDiskMiB, judgedFree);
        StorageKind(judgedKind, judgedPath);
    }

    // The kind of disk the program is installed to: none < ssd (an SSD or an NVMe disk) < nvme,
    // the ranks of StorageKindChoices. A choice out of their range (a stored number) is not judged.
    void StorageKind(const std::optional<std::string>& kind, const std::string& path)
    {
        const int need = m_thresholds.requiredStorageKind;
        const std::string required = ChoiceAt(StorageKindChoices, need);
        const auto rank = [](const std::string& text) { return text == "nvme" ? 2 : text == "ssd" ? 1 : 0; };
        const std::string description =
            path.empty() ? Text("RequiredLevelDescription", "required: {1}", {required})
                         : Text("StorageKindRequirementDescription", "required: {1} in {2}", {required, path});
        const bool known = !required.empty();
        JudgeLevel("StorageKindRequirement", description, required, known ? need : 1,
                   kind && known ? std::optional<int>(rank(*kind)) : std::nullopt, kind.value_or(""));
    }

    void Displays()
    {
        m_group = "graphics";
        const auto count = ReadNumber(m_db, GpuCount);
        if (count)
            Inform<InformationInt>("DisplayAdapters", "", ToInt(*count));
        std::optional<std::uint32_t> bestMemory;
        const std::uint32_t adapters = std::min(count.value_or(0), MaxDevices);
        for (std::uint32_t i = 0; i < adapters; ++i)
        {
            const auto name = ReadText(m_db, GpuNameFormat, i);
            const auto vendor = ReadText(m_db, GpuVendorFormat, i);
            const auto driver = ReadText(m_db, GpuDriverFormat, i);
            const auto memory = ReadNumber(m_db, GpuMemoryFormat, i);
            const std::string description = Join(
                {vendor.value_or(""), driver ? Text("AdapterDriver", "driver {1}", {*driver}) : "",
                 memory ? Format("%u MiB", *memory) : ""},
                ", ");
            Inform<InformationString>(Format("DisplayAdapter%u", i), description, name.value_or(Unknown()));
            if (i == 0)
                m_summary.displayAdapter = name.value_or("");
            const std::optional<std::uint32_t> judged = JudgedVideoMemory(i, memory);
            if (judged && (!bestMemory || *judged > *bestMemory))
                bestMemory = judged;
        }
        const std::uint32_t monitors = std::min(ReadNumber(m_db, MonitorCount).value_or(0), MaxDevices);
        for (std::uint32_t i = 0; i < monitors; ++i)
        {
            const auto connector = ReadText(m_db, MonitorConnectorFormat, i);
            const auto width = ReadNumber(m_db, MonitorWidthFormat, i);
            const auto height = ReadNumber(m_db, MonitorHeightFormat, i);
            const auto adapter = ReadNumber(m_db, MonitorAdapterFormat, i);
            const std::string description =
                Join({connector.value_or(""),
                      adapter ? Text("MonitorAdapter", "display adapter {1}", {std::to_string(*adapter)}) : ""},
                     ", ");
            Inform<InformationString>(Format("Monitor%u", i), description,
                                      width && height ? Format("%ux%u", *width, *height) : Unknown());
        }

        if (!count)
            return;
        RequireAmount("DisplayAdapterRequirement",
                      Text("DisplayAdapterRequirementDescription", "minimum {1}, recommended {2}",
                           {std::to_string(m_thresholds.minimumDisplayAdapters),
                            std::to_string(m_thresholds.recommendedDisplayAdapters)}),
                      m_thresholds.minimumDisplayAdapters, m_thresholds.recommendedDisplayAdapters, count);
        if (*count > 0)
            RequireAmount("VideoMemoryRequirement",
                          Text("VideoMemoryRequirementDescription", "minimum {1} MiB, recommended {2} MiB",
                               {std::to_string(m_thresholds.minimumVideoMemoryMiB),
                                std::to_string(m_thresholds.recommendedVideoMemoryMiB)}),
                          m_thresholds.minimumVideoMemoryMiB, m_thresholds.recommendedVideoMemoryMiB, bestMemory);
    }

    // The memory an adapter is judged by: its dedicated memory; an integrated adapter's shared
    // memory added when the thresholds allow it. An adapter is integrated when its Vulkan device
    // says so, or, where that is not known, when it tells shared memory beside at most 512 MiB of
    // its own (what firmware sets aside for an integrated adapter).
    std::optional<std::uint32_t> JudgedVideoMemory(std::uint32_t adapter, std::optional<std::uint32_t> dedicated) const
    {
        if (!m_thresholds.countSharedVideoMemory)
            return dedicated;
        const auto shared = ReadNumber(m_db, HardwareKeys::GpuSharedMemoryFormat, adapter);
        const auto type = ReadText(m_db, HardwareKeys::GpuVulkanTypeFormat, adapter);
        const bool integrated = type ? *type == "integrated" : shared && dedicated.value_or(0) <= 512;
        if (!integrated || !shared)
            return dedicated;
        const std::uint64_t sum = static_cast<std::uint64_t>(dedicated.value_or(0)) + *shared;
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, 0xffffffffu));
    }

    // A version judged against the minimum and recommended ones of the thresholds ("none": 0).
    void RequireVersion(const char* tag, const std::string& minimumText, const std::string& recommendedText,
                        std::optional<int> value, const std::string& valueText)
    {
        const int minimum = ParseApiVersion(minimumText).value_or(0);
        const int recommended = ParseApiVersion(recommendedText).value_or(0);
        const std::string description =
            Text("ApiRequirementDescription", "minimum {1}, recommended {2}", {minimumText, recommendedText});
        if (value)
            Require<MinimumRecommendedRequirementIntAlternate>(tag, description, minimum, recommended, *value, valueText);
        else
            NotJudged(tag, description, minimum, recommended);
        RecordDescription levels = DescribeLevels(tag, minimumText, recommendedText);
        if (value && *value > 0)
            levels.valueText = valueText;  // "1.3.250", "12_1": as a level is written
        Describe(*m_requirements.back(), std::move(levels));
    }

    // The installed Vulkan drivers with the API version each manifest claims: shown, never
    // judged (a manifest's claim is not what a device offers).
    void VulkanDrivers()
    {
        using namespace HardwareKeys;
        const auto count = ReadNumber(m_db, VulkanDriverCount);
        if (!count)
            return;
        std::vector<std::string> drivers;
        for (std::uint32_t i = 0; i < std::min(*count, MaxDevices); ++i)
        {
            const auto library = ReadText(m_db, VulkanDriverLibraryFormat, i);
            const auto api = ReadText(m_db, VulkanDriverApiFormat, i);
            const bool found = ReadText(m_db, VulkanDriverFoundFormat, i) != std::string("false");
            drivers.push_back(Join({library ? *library : Unknown(), api ? *api : Unknown(),
                                    found ? "" : Text("VulkanDriverNotFound", "(library not found)")},
                                   " "));
        }
        Inform<InformationString>("VulkanDrivers",
                                  Text("VulkanDriversDescription", "API versions as the driver manifests claim"),
                                  drivers.empty() ? GetLocalizedString("none") : Join(drivers, ", "));
    }

    // Vulkan: the best device's version when the devices were enumerated, else the loader's
    // instance version. A software rasterizer counts only where there is no other device.
    void GraphicsApis()
    {
        using namespace HardwareKeys;
        VulkanDrivers();
        std::optional<int> best;
        std::string bestText;
        if (const auto devices = ReadNumber(m_db, VulkanDeviceCount))
        {
            // [0]: hardware devices, [1]: software rasterizers
            std::optional<int> bests[2];
            std::string texts[2];
            for (std::uint32_t i = 0; i < std::min(*devices, MaxDevices); ++i)
            {
                const auto version = ReadText(m_db, VulkanDeviceVersionFormat, i);
                const auto parsed = version ? ParseApiVersion(*version) : std::nullopt;
                const int kind = ReadText(m_db, VulkanDeviceTypeFormat, i) == std::string("cpu") ? 1 : 0;
                if (parsed && (!bests[kind] || *parsed > *bests[kind]))
                {
                    bests[kind] = parsed;
                    texts[kind] = *version;
                }
            }
            const int kind = bests[0] ? 0 : 1;
            best = bests[kind] ? bests[kind] : std::optional<int>(0);
            bestText = bests[kind] ? texts[kind] : GetLocalizedString("none");
        }
        else if (const auto instance = ReadText(m_db, VulkanVersion))
        {
            best = ParseApiVersion(*instance);
            bestText = *instance;
        }
        RequireVersion("VulkanRequirement", m_thresholds.minimumVulkanVersion, m_thresholds.recommendedVulkanVersion, best,
                       bestText);
        Information* vulkan = m_requirements.back();

        if (ReadText(m_db, OsFamily) != std::string("windows"))
            return;
        std::optional<int> level;
        std::string levelText;
        for (std::uint32_t i = 0; i < std::min(ReadNumber(m_db, GpuCount).value_or(0), MaxDevices); ++i)
            if (const auto text = ReadText(m_db, GpuDirect3DLevelFormat, i))
                if (const auto parsed = ParseApiVersion(*text); parsed && (!level || *parsed > *level))
                {
                    level = parsed;
                    levelText = *text;
                }
        RequireVersion("Direct3DRequirement", m_thresholds.minimumDirect3DLevel, m_thresholds.recommendedDirect3DLevel,
                       level, levelText);
        Information* direct3d = m_requirements.back();
        // "Vulkan 1.3 or Direct3D 12_0": where both are judged, the better verdict stands for both.
        if (m_thresholds.eitherGraphicsApi && vulkan->GetTestResult() != TestNotEvaluated &&
            direct3d->GetTestResult() != TestNotEvaluated)
        {
            const auto rank = [](ETestResult verdict) { return verdict == TestPassed ? 0 : verdict == TestBelowRecommended ? 1 : 2; };
            const ETestResult better =
                rank(vulkan->GetTestResult()) <= rank(direct3d->GetTestResult()) ? vulkan->GetTestResult() : direct3d->GetTestResult();
            vulkan->SetTestResult(better);
            direct3d->SetTestResult(better);
        }
    }

    // Firmware, Secure Boot and TPM, each a single requirement: 0 asks for nothing, so a machine
    // without the feature passes unless the thresholds ask for it.
    void PlatformSecurity()
    {
        m_group = "security";
        using namespace HardwareKeys;
        const auto firmware = ReadText(m_db, FirmwareType);
        const int uefi = firmware ? (*firmware == "uefi" ? 1 : 0) : -1;
        const int needUefi = m_thresholds.requireUefi ? 1 : 0;
        RequireLevel("FirmwareRequirement", m_thresholds.requireUefi ? "UEFI" : "none", needUefi,
                     firmware ? std::optional<int>(uefi) : std::nullopt, firmware.value_or(""));
        PartitionStyle();
        m_group = "security";

        const int needSecureBoot = m_thresholds.requiredSecureBoot == "enabled" ? 2
                                   : m_thresholds.requiredSecureBoot == "capable" ? 1
                                                                                  : 0;
        std::optional<int> secureBoot;
        std::string secureBootText;
        if (const auto enabled = ReadFlag(m_db, FirmwareSecureBoot))
        {
            secureBoot = *enabled ? 2 : 1;
            secureBootText = *enabled ? Text("SecureBootEnabled", "enabled") : Text("SecureBootOff", "off");
        }
        else if (uefi == 0)
        {
            secureBoot = 0;
            secureBootText = Text("SecureBootUnsupported", "not supported");
        }
        else if (uefi == 1 && needSecureBoot < 2)
        {
            secureBoot = 1;  // UEFI firmware is capable; whether it is on is not known
            secureBootText = Text("SecureBootCapable", "capable");
        }
        RequireLevel("SecureBootRequirement", m_thresholds.requiredSecureBoot, needSecureBoot, secureBoot, secureBootText,
                     secureBoot ? (*secureBoot == 2 ? "enabled" : *secureBoot == 1 ? "capable" : "off") : "");

        const int needTpm = m_thresholds.requiredTpm == "2.0" ? 20 : m_thresholds.requiredTpm == "1.2" ? 12 : 0;
        std::optional<int> tpm;
        std::string tpmText;
        const auto present = ReadFlag(m_db, TpmPresent);
        const auto version = ReadText(m_db, TpmVersion);
        if (present == false)
        {
            tpm = 0;
            tpmText = GetLocalizedString("none");
        }
        else if (present && version && (*version == "2.0" || *version == "1.2"))
        {
            tpm = *version == "2.0" ? 20 : 12;
            tpmText = *version;
        }
        else if (present && needTpm == 0)
        {
            tpm = 0;  // there is one, of a version not told; nothing is asked of it
            tpmText = GetLocalizedString("unknown");
        }
        RequireLevel("TpmRequirement", m_thresholds.requiredTpm, needTpm, tpm, tpmText,
                     tpm ? (*tpm == 20 ? "2.0" : *tpm == 12 ? "1.2" : present == false ? "none" : "") : "");
    }

    // The system disk's partition table: GPT, where it is required, else anything.
    void PartitionStyle()
    {
        m_group = "storage";
        const auto style = ReadText(m_db, StoragePartitions);
        const std::string required = m_thresholds.requireGpt ? "gpt" : GetLocalizedString("none");
        JudgeLevel("PartitionStyleRequirement", Text("RequiredLevelDescription", "required: {1}", {required}), required,
                   m_thresholds.requireGpt ? 1 : 0, style ? std::optional<int>(*style == "gpt" ? 1 : 0) : std::nullopt,
                   style.value_or(""));
    }

    // Virtual machine and container, as information; hardware virtualization and virtual machine
    // guests judged together, as one requirement.
    void Virtualization()
    {
        m_group = "system";
        const auto machine = ReadText(m_db, SystemVirtualMachine);
        const auto container = ReadText(m_db, SystemContainer);
        if (machine)
            Inform<InformationString>("VirtualMachine", "", *machine);
        if (container)
            Inform<InformationString>("Container", "", *container);

        m_group = "processor";
        const auto supported = ReadFlag(m_db, CpuVirtualizationSupported);
        const auto usable = ReadFlag(m_db, CpuVirtualizationUsable);
        const bool needUsable = m_thresholds.requireHardwareVirtualization;
        const bool refuseGuest = !m_thresholds.allowVirtualMachine;
        const bool guest = machine && *machine != "none";

        std::vector<std::string> asked;
        if (needUsable)
            asked.push_back(Text("HardwareVirtualizationRequired", "hardware virtualization"));
        if (refuseGuest)
            asked.push_back(Text("NoVirtualMachine", "no virtual machine"));
        const std::string required = asked.empty() ? GetLocalizedString("none") : Join(asked, ", ");
        std::string description = Text("RequiredLevelDescription", "required: {1}", {required});
        if (supported == true && usable == false)
            description += "; " + Text("VirtualizationDisabled",
                                       "supported by the processor but not usable (disabled in the firmware?)");

        const std::string usableText = !usable ? GetLocalizedString("unknown")
                                       : *usable ? Text("VirtualizationUsable", "usable")
                                                 : Text("VirtualizationNotUsable", "not usable");
        const std::string valueText =
            guest ? Join({usableText, Text("VirtualMachineGuest", "virtual machine: {1}", {*machine})}, ", ") : usableText;
        // What is asked and not known is not judged: a guess would be a false "passed".
        std::optional<int> met;
        if ((!needUsable || usable) && (!refuseGuest || machine) && (usable || machine))
            met = (!needUsable || *usable) && (!refuseGuest || !guest) ? 1 : 0;
        // The level's parameter: the one that asks for something, hardware virtualization first.
        JudgeLevel("VirtualizationRequirement", description, required, needUsable || refuseGuest ? 1 : 0, met, valueText,
                   needUsable ? "RequireHardwareVirtualization" : "AllowVirtualMachine");
    }

    // The capability scores of benchmark.tst, each judged against its two levels ("none": no
    // level). A figure is shown with its spread; one measured with another version of the
    // workload, or not measured, is not judged, and says why.
    void Scores()
    {
        const Thresholds& t = m_thresholds;
        m_group = "processor";
        const auto version = ReadNumber(m_db, BenchmarkKeys::CpuScoreVersion);
        std::string mismatch;
        if (version && *version != static_cast<std::uint32_t>(t.cpuScoreVersion))
            mismatch = Text("ScoreVersionMismatch",
                            "the levels are of score version {1}, this machine's scores of version {2}: not comparable",
                            {std::to_string(t.cpuScoreVersion), std::to_string(*version)});
        Score("CpuScoreRequirement", BenchmarkKeys::CpuScoreSingle, t.minimumCpuScoreSingle, t.recommendedCpuScoreSingle,
              mismatch);
        Score("CpuScoreMultiRequirement", BenchmarkKeys::CpuScoreMulti, t.minimumCpuScoreMulti, t.recommendedCpuScoreMulti,
              mismatch);
        m_group = "memory";
        Score("MemoryBandwidthRequirement", BenchmarkKeys::MemoryBandwidth, t.minimumMemoryBandwidthMiBs,
              t.recommendedMemoryBandwidthMiBs, "");
        m_group = "storage";
        Score("StorageSpeedRequirement", BenchmarkKeys::StorageRead, t.minimumStorageReadMiBs,
              t.recommendedStorageReadMiBs, "");
        Score("StorageIopsRequirement", BenchmarkKeys::StorageIops, t.minimumStorageIops, t.recommendedStorageIops, "");
    }

    void Score(const char* tag, const char* key, const std::string& minimumText, const std::string& recommendedText,
               const std::string& mismatch)
    {
        const std::optional<int> minimum = ParseScoreLevel(minimumText);
        const std::optional<int> recommended = ParseScoreLevel(recommendedText);
        const auto value = ReadNumber(m_db, "%s", key);
        const auto spread = ReadNumber(m_db, "%s%s", key, BenchmarkKeys::SpreadSuffix);
        const auto why = ReadText(m_db, "%s%s", SystemKeys::UnknownPrefix, key);
        if (!minimum && !recommended && !value && !why)
            return;  // neither asked for nor measured
        const auto levelText = [](const std::optional<int>& level) {
            return level ? std::to_string(*level) : GetLocalizedString("none");
        };
        std::string description = Text("ScoreRequirementDescription", "minimum {1}, recommended {2}",
                                       {levelText(minimum), levelText(recommended)});
        if (value)
            description += "; " + Text("ScoreSpread", "{1} ± {2} %",
                                       {std::to_string(*value), spread ? std::to_string(*spread) : Unknown()});
        const LevelParameters parameters = LevelParametersOf(tag);
        const auto describe = [&](RecordDescription levels, const std::string& note) {
            levels.unit = UnitOf(tag);
            levels.minimum = levelText(minimum);
            levels.recommended = levelText(recommended);
            levels.minimumNumber = minimum ? std::optional<double>(*minimum) : std::nullopt;
            levels.recommendedNumber = recommended ? std::optional<double>(*recommended) : std::nullopt;
            levels.minimumParameter = parameters.minimum;
            levels.recommendedParameter = parameters.recommended;
            if (value)
                levels.number = ToInt(*value);
            levels.note = note;
            return levels;
        };
        // Levels of nothing require nothing: the figure is information.
        if (minimum.value_or(0) == 0 && recommended.value_or(0) == 0)
        {
            if (!value)
                return;
            Inform<InformationInt>(tag, description, ToInt(*value));
            Describe(*m_information.back(), describe(RecordDescription(), mismatch));
            return;
        }
        const int low = minimum.value_or(0);
        const int high = std::max(low, recommended.value_or(low));
        const std::string reason = !mismatch.empty() ? mismatch : !value ? why.value_or(Unknown()) : std::string();
        if (!reason.empty())
        {
            Keep(m_keeper.Make<MinimumRecommendedRequirementIntAlternate>(tag, description + "; " + reason, low, high, 0,
                                                                          value ? std::to_string(*value) : Unknown()));
            Describe(*m_requirements.back(), describe(RecordDescription(), reason));
            return;
        }
        Require<MinimumRecommendedRequirementInt>(tag, description, low, high, ToInt(*value));
        const Information& record = *m_requirements.back();
        RecordDescription levels = DescribeAmount(tag, low, high, ToInt(*value), 0, record.GetTestResult());
        Describe(record, describe(levels, ""));
    }

    // A requirement of one level: judged when it requires something; one that requires nothing
    // is information about the machine, which leaves the requirements and the verdict alone.
    void JudgeLevel(const char* tag, const std::string& description, const std::string& required, int requirement,
                    std::optional<int> value, const std::string& valueText, const char* parameter = nullptr)
    {
        if (requirement == 0)
        {
            if (value)  // as every information record, left out when its measurement is missing
                Inform<InformationString>(tag, description, valueText);
            return;
        }
        if (value)
            Require<RequirementIntAlternate>(tag, description, requirement, *value, valueText);
        else
            NotJudged(tag, description, requirement, requirement);
        RecordDescription levels = DescribeLevels(tag, required, "");
        if (parameter != nullptr)
            levels.minimumParameter = std::string(ThresholdListName) + "." + parameter;
        Describe(*m_requirements.back(), std::move(levels));
    }

    // level is the value as the requirement's level is written ("2.0", "enabled"), where it is one.
    void RequireLevel(const char* tag, const std::string& required, int requirement, std::optional<int> value,
                      const std::string& valueText, const std::string& level = std::string())
    {
        const std::string description = Text("RequiredLevelDescription", "required: {1}", {required});
        if (value)
            Require<RequirementIntAlternate>(tag, description, requirement, *value, valueText);
        else
            NotJudged(tag, description, requirement, requirement);
        RecordDescription levels = DescribeLevels(tag, required, "");
        if (value)
            levels.valueText = level;
        Describe(*m_requirements.back(), std::move(levels));
    }

    // Over the interpreter's own requirements, by the rule the application applies to all:
    // any failure fails, else any shortfall is below recommended.
    ETestResult OverallVerdict() const
    {
        ETestResult verdict = m_own.empty() ? TestNotEvaluated : TestPassed;
        for (const Information* record : m_own)
        {
            if (record->GetTestResult() == TestFailed)
                return TestFailed;
            if (record->GetTestResult() == TestBelowRecommended)
                verdict = TestBelowRecommended;
        }
        return verdict;
    }

    const Detection::IResultDatabase& m_db;
    const Thresholds& m_thresholds;
    RecordKeeper& m_keeper;
    std::vector<Information*>& m_requirements;
    std::vector<Information*>& m_information;
    std::vector<Information*> m_own;
    Summary m_summary;
    std::string m_group;  // of the records being built
};
}  // namespace

Summary InterpretSystem(const Detection::IResultDatabase& database, const Thresholds& thresholds,
                        RecordKeeper& keeper, std::vector<Information*>& requirements,
                        std::vector<Information*>& information)
{
    return Builder(database, thresholds, keeper, requirements, information).Build();
}
}  // namespace SystemInterpreter
