#include "SystemInterpretation.h"

#include "Format.h"
#include "HardwareResultKeys.h"
#include "RecordDescriptions.h"
#include "ResultReader.h"
#include "SystemResultKeys.h"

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
        RequireAmount("PhysicalCoreRequirement",
                      Text("PhysicalCoreRequirementDescription", "minimum {1}, recommended {2} physical cores",
                           {std::to_string(m_thresholds.minimumPhysicalCores),
                            std::to_string(m_thresholds.recommendedPhysicalCores)}),
                      m_thresholds.minimumPhysicalCores, m_thresholds.recommendedPhysicalCores, physical);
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
            const char* tag;
        };
        std::optional<std::uint32_t> judgedFree;
        std::string judgedPath;
        for (const Place& place : {Place{StorageHome, "HomeDiskSpace"}, Place{StorageWorking, "WorkingDiskSpace"}})
        {
            const auto path = ReadText(m_db, StoragePathFormat, place.which);
            const auto total = ReadNumber(m_db, StorageTotalFormat, place.which);
            const auto free = ReadNumber(m_db, StorageFreeFormat, place.which);
            if (!free)
                continue;
            const std::string description = total ? Text("DiskSpaceDescription", "MiB free of {1} MiB in {2}",
                                                         {std::to_string(*total), path.value_or("")})
                                                  : Text("DiskSpaceFreeDescription", "MiB free in {1}",
                                                         {path.value_or("")});
            Inform<InformationInt>(place.tag, description, ToInt(*free));
            if (!judgedFree)
            {
                judgedFree = free;
                judgedPath = path.value_or("");
            }
        }
        if (judgedFree)
            m_summary.freeDiskMiB = ToInt(*judgedFree);

        // The home directory is where an application keeps its data; the working directory
        // stands in when the home directory could not be measured.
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
        // Without any adapter the best one has no memory: a level that is set fails rather than
        // going unjudged, so that a host never takes a machine without an adapter for a good one.
        if (*count == 0)
            bestMemory = 0;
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
        Describe(*m_requirements.back(), DescribeLevels(tag, minimumText, recommendedText));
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
        RequireLevel("SecureBootRequirement", m_thresholds.requiredSecureBoot, needSecureBoot, secureBoot, secureBootText);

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
        RequireLevel("TpmRequirement", m_thresholds.requiredTpm, needTpm, tpm, tpmText);
    }

    void RequireLevel(const char* tag, const std::string& required, int requirement, std::optional<int> value,
                      const std::string& valueText)
    {
        const std::string description = Text("RequiredLevelDescription", "required: {1}", {required});
        if (value)
            Require<RequirementIntAlternate>(tag, description, requirement, *value, valueText);
        else
            NotJudged(tag, description, requirement, requirement);
        Describe(*m_requirements.back(), DescribeLevels(tag, required, ""));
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
