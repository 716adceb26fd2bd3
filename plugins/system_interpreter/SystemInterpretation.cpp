#include "SystemInterpretation.h"

#include "BenchmarkResultKeys.h"
#include "Format.h"
#include "HardwareResultKeys.h"
#include "RecordDescriptions.h"
#include "ResultReader.h"
#include "SystemResultKeys.h"
#include "UnknownReason.h"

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

// The integer records take int, so larger amounts are capped: 3000000000 becomes 2147483647
// instead of a negative number.
int ToInt(std::uint32_t value)
{
    return value > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(value);
}

// The texts that are there, joined by separator.
std::string Join(const std::vector<std::string>& parts, const char* separator)
{
    std::string text;
    // Skipping empty parts keeps separators from leading or doubling: "a", "" and "b" joined by ",
    // " give "a, b".
    for (const std::string& part : parts)
        if (!part.empty())
            text += (text.empty() ? "" : separator) + part;
    return text;
}

// A TPM version "<major>.<minor>" as the level the requirement compares: 2.0 is 20, 1.2 is 12,
// 1.1 is 11; nothing for another form.
std::optional<int> TpmLevel(const std::string& version)
{
    if (version.size() != 3 || version[1] != '.' || version[0] < '0' || version[0] > '9' || version[2] < '0' ||
        version[2] > '9')
        return std::nullopt;
    return (version[0] - '0') * 10 + (version[2] - '0');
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

// A version or level threshold as the report shows it: "none" in the report's language.
std::string Shown(const std::string& level)
{
    return level == "none" ? GetLocalizedString("none") : level;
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

    // Test runs before Keep, so a record already carries its verdict when it is listed;
    // GraphicsApis reads it back straight after.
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
        // The 0 only fills the value's place beside the unknown text. Test is not called, so it is
        // not compared with the minimum.
        Keep(m_keeper.Make<MinimumRecommendedRequirementIntAlternate>(tag, description, minimum, recommended, 0,
                                                                      Unknown()));
    }

    // Each requirement goes into two lists: the caller's, which may already hold records of
    // earlier runs or other interpreters, and m_own, which limits OverallVerdict to this run.
    void Keep(Information* record)
    {
        m_requirements.push_back(record);
        m_own.push_back(record);
    }

    // A record whose levels require nothing judges nothing: what was measured is information,
    // kept under the requirement's tag.
    void NothingRequired(const char* tag, const std::string& valueText)
    {
        Inform<InformationString>(tag, Text("NothingRequired", "not required"), valueText);
    }

    // One minimum/recommended pair as the record judges it. The verdict rules ask the recommended
    // level first, so a recommended level below the minimum would pass what the minimum fails:
    // it is raised to the minimum, and the record says which two settings contradict each other.
    struct Levels
    {
        int minimum = 0;
        int recommended = 0;
        std::string minimumText;      // as people write them
        std::string recommendedText;
        std::string raised;           // " (raised to the minimum)", or empty
        std::string note;             // the contradiction, or empty
    };

    static Levels Consistent(const char* minimumName, int minimum, const std::string& minimumText,
                             const char* recommendedName, int recommended, const std::string& recommendedText)
    {
        Levels levels{minimum, recommended, minimumText, recommendedText, "", ""};
        if (minimum <= recommended)
            return levels;
        levels.recommended = minimum;
        levels.recommendedText = minimumText;
        levels.raised = " (" + Text("RaisedToMinimum", "raised to the minimum") + ")";
        levels.note = Text("ContradictingLevels", "{1} {2} is above {3} {4}; judged with {2} as both",
                           {minimumName, minimumText, recommendedName, recommendedText});
        return levels;
    }

    static Levels Consistent(const char* minimumName, int minimum, const char* recommendedName, int recommended)
    {
        return Consistent(minimumName, minimum, std::to_string(minimum), recommendedName, recommended,
                          std::to_string(recommended));
    }

    // An amount judged against a minimum and a recommended level, or not judged when unknown.
    void RequireAmount(const char* tag, const std::string& description, const Levels& levels,
                       std::optional<std::uint32_t> value, int tolerance = 0)
    {
        if (levels.minimum == 0 && levels.recommended == 0)
        {
            NothingRequired(tag, value ? std::to_string(*value) : Unknown());
            return;
        }
        if (value)
            Require<MinimumRecommendedRequirementInt>(tag, description, levels.minimum, levels.recommended,
                                                      ToInt(*value), tolerance);
        else
            NotJudged(tag, description, levels.minimum, levels.recommended);
        const Information& record = *m_requirements.back();
        RecordDescription shown = DescribeAmount(tag, levels.minimum, levels.recommended,
                                                 value ? std::optional<int>(ToInt(*value)) : std::nullopt, tolerance,
                                                 record.GetTestResult());
        shown.note = levels.note;
        Describe(record, std::move(shown));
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
        if (required.major == 0 && required.minor == 0)
        {
            NothingRequired("OsRequirement", judged.name);
            return;
        }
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
            Inform<InformationInt>("ProcessorFrequency", Text("UnitMHz", "MHz"), ToInt(*frequency));
        if (features)
            Inform<InformationString>("ProcessorFeatures", "", *features);
        if (logical)
            m_summary.logicalProcessors = ToInt(*logical);

        const Levels cores = Consistent("MinimumLogicalProcessors", m_thresholds.minimumLogicalProcessors,
                                        "RecommendedLogicalProcessors", m_thresholds.recommendedLogicalProcessors);
        const std::string levels = Text("CoreRequirementDescription", "minimum {1}, recommended {2}{3} logical processors",
                                        {cores.minimumText, cores.recommendedText, cores.raised});
        RequireAmount("CoreRequirement",
                      limited ? levels + "; " +
                                    Text("UsableProcessorsLimit", "{1} usable of {2} logical processors",
                                         {std::to_string(*usable), std::to_string(*logical)})
                              : levels,
                      cores, usable ? usable : logical);
        const Levels physicalCores =
            Consistent("MinimumPhysicalCores", m_thresholds.minimumPhysicalCores, "RecommendedPhysicalCores",
                       m_thresholds.recommendedPhysicalCores);
        RequireAmount("PhysicalCoreRequirement",
                      Text("PhysicalCoreRequirementDescription", "minimum {1}, recommended {2}{3} physical cores",
                           {physicalCores.minimumText, physicalCores.recommendedText, physicalCores.raised}),
                      physicalCores, physical);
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
        // The levels as the thresholds name them; the counts judged are no one's to see.
        const std::string none = GetLocalizedString("none");
        RecordDescription levels = DescribeLevels("ProcessorFeatureRequirement",
                                                  required.empty() ? none : Join(required, " "),
                                                  recommended.empty() ? none : Join(recommended, " "));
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
            Inform<InformationInt>("PhysicalMemory", Text("UnitMiB", "MiB"), ToInt(*total));
        if (usable && (!total || *usable != *total))
            Inform<InformationInt>("UsableMemory",
                                   total ? Text("UsableMemoryDescription", "MiB of {1} MiB", {std::to_string(*total)})
                                         : Text("UnitMiB", "MiB"),
                                   ToInt(*usable));
        if (available)
            Inform<InformationInt>("AvailableMemory", Text("UnitMiB", "MiB"), ToInt(*available));
        if (swapTotal)
        {
            const std::string description =
                swapFree ? Text("SwapSpaceDescription", "MiB, {1} MiB free", {std::to_string(*swapFree)}) : Text("UnitMiB", "MiB");
            Inform<InformationInt>("SwapSpace", description, ToInt(*swapTotal));
        }
        if (total)
            m_summary.memoryMiB = ToInt(*total);

        // The tolerance makes up for memory the firmware keeps, which a cgroup limit never
        // includes: it is added to the physical memory only.
        const Levels memory = Consistent("MinimumMemoryMiB", m_thresholds.minimumMemoryMiB, "RecommendedMemoryMiB",
                                         m_thresholds.recommendedMemoryMiB);
        const std::string levels = Text("MemoryRequirementDescription", "minimum {1} MiB, recommended {2} MiB{3}",
                                        {memory.minimumText, memory.recommendedText, memory.raised});
        RequireAmount("MemoryRequirement",
                      limited ? levels + "; " +
                                    Text("MemoryLimit", "limit {1} MiB of {2} MiB",
                                         {std::to_string(*usable), std::to_string(*total)})
                              : levels,
                      memory, usable ? usable : total, limited ? 0 : m_thresholds.memoryToleranceMiB);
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

        const Levels disk = Consistent("MinimumFreeDiskMiB", m_thresholds.minimumFreeDiskMiB, "RecommendedFreeDiskMiB",
                                       m_thresholds.recommendedFreeDiskMiB);
        RequireAmount("DiskSpaceRequirement",
                      judgedPath.empty()
                          ? Text("DiskSpaceRequirementDescription", "minimum {1} MiB, recommended {2} MiB{3} free",
                                 {disk.minimumText, disk.recommendedText, disk.raised})
                          : Text("DiskSpaceRequirementPlaceDescription",
                                 "minimum {1} MiB, recommended {2} MiB{4} free in {3}",
                                 {disk.minimumText, disk.recommendedText, judgedPath, disk.raised}),
                      disk, judgedFree);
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
                      // numbered as the adapter rows are: DisplayAdapter0 shows as "Display adapter 1"
                      adapter ? Text("MonitorAdapter", "display adapter {1}", {std::to_string(*adapter + 1ull)}) : ""},
                     ", ");
            Inform<InformationString>(Format("Monitor%u", i), description,
                                      width && height ? Format("%ux%u", *width, *height) : Unknown());
        }

        if (!count)
            return;
        const Levels adapterLevels = Consistent("MinimumDisplayAdapters", m_thresholds.minimumDisplayAdapters,
                                           "RecommendedDisplayAdapters", m_thresholds.recommendedDisplayAdapters);
        RequireAmount("DisplayAdapterRequirement",
                      Text("DisplayAdapterRequirementDescription", "minimum {1}, recommended {2}{3}",
                           {adapterLevels.minimumText, adapterLevels.recommendedText, adapterLevels.raised}),
                      adapterLevels, count);
        // Without any adapter the best one has no memory: a level that is set fails rather than
        // going unjudged, so that a host never takes a machine without an adapter for a good one.
        if (*count == 0)
            bestMemory = 0;
        const Levels video = Consistent("MinimumVideoMemoryMiB", m_thresholds.minimumVideoMemoryMiB,
                                        "RecommendedVideoMemoryMiB", m_thresholds.recommendedVideoMemoryMiB);
        RequireAmount("VideoMemoryRequirement",
                      Text("VideoMemoryRequirementDescription", "minimum {1} MiB, recommended {2} MiB{3}",
                           {video.minimumText, video.recommendedText, video.raised}),
                      video, bestMemory);
    }

    // The memory an adapter is judged by: its dedicated memory; an integrated adapter's shared
    // memory added when the thresholds allow it. An adapter is integrated when its Vulkan device
    // says so, or, where that is not known, when it tells shared memory beside at most 512 MiB of
    // its own (what firmware sets aside for an integrated adapter).
    std::optional<std::uint32_t> JudgedVideoMemory(std::uint32_t adapter, std::optional<std::uint32_t> dedicated) const
    {
        // The dedicated amount is passed on as it is, and may be empty.
        if (!m_thresholds.countSharedVideoMemory)
            return dedicated;
        const auto shared = ReadNumber(m_db, HardwareKeys::GpuSharedMemoryFormat, adapter);
        const auto type = ReadText(m_db, HardwareKeys::GpuVulkanTypeFormat, adapter);
        // A type that was read decides alone: anything but "integrated" rules the adapter out,
        // even with 256 MiB of its own. Without a type, 128 MiB dedicated beside a shared amount
        // counts as integrated, and so does a missing dedicated amount, which is taken as 0.
        const bool integrated = type ? *type == "integrated" : shared && dedicated.value_or(0) <= 512;
        // An adapter can be integrated by its type and still tell no shared amount; then there is
        // nothing to add.
        if (!integrated || !shared)
            return dedicated;
        // Summed in 64 bits, because two 32-bit amounts can exceed 32 bits, and then capped. 128
        // MiB dedicated and 8000 MiB shared give 8128.
        const std::uint64_t sum = static_cast<std::uint64_t>(dedicated.value_or(0)) + *shared;
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, 0xffffffffu));
    }

    // A version or level judged against the minimum and recommended ones of the thresholds
    // ("none": 0, requiring nothing); the record made, or null when it requires nothing.
    Information* RequireVersion(const char* tag, const Levels& levels, std::optional<int> value,
                                const std::string& valueText, const std::string& unjudged = std::string(),
                                const std::string& judgedText = std::string())
    {
        if (levels.minimum == 0 && levels.recommended == 0)
        {
            NothingRequired(tag, value ? valueText : Unknown());
            return nullptr;
        }
        const std::string description = Text("ApiRequirementDescription", "minimum {1}, recommended {2}{3}",
                                             {levels.minimumText, levels.recommendedText, levels.raised});
        if (value)
            Require<MinimumRecommendedRequirementIntAlternate>(tag, description, levels.minimum, levels.recommended,
                                                                *value, valueText);
        else
            NotJudged(tag, unjudged.empty() ? description : description + "; " + unjudged, levels.minimum,
                      levels.recommended);
        // The levels as they were written: the numbers they are compared as are no one's to see.
        RecordDescription shown = DescribeLevels(tag, levels.minimumText, levels.recommendedText);
        shown.note = levels.note;
        shown.valueText = judgedText;
        Describe(*m_requirements.back(), std::move(shown));
        return m_requirements.back();
    }

    // Vulkan is judged on the devices the deep probe enumerated: the best hardware device
    // (discrete, integrated, virtual), a software rasterizer only where the thresholds allow it.
    // The loader's instance version says what the loader could do, not what a device does: it is
    // information only, and without enumerated devices a set level is not evaluated.
    Information* Vulkan()
    {
        using namespace HardwareKeys;
        if (const auto instance = ReadText(m_db, VulkanVersion))
            Inform<InformationString>("VulkanLoaderVersion",
                                      Text("VulkanLoaderDescription", "the loader's instance version"), *instance);
        const Levels levels =
            Consistent("MinimumVulkanVersion", ParseVulkanVersion(m_thresholds.minimumVulkanVersion).value_or(0),
                       Shown(m_thresholds.minimumVulkanVersion), "RecommendedVulkanVersion",
                       ParseVulkanVersion(m_thresholds.recommendedVulkanVersion).value_or(0),
                       Shown(m_thresholds.recommendedVulkanVersion));
        const auto devices = ReadNumber(m_db, VulkanDeviceCount);
        if (!devices)
        {
            const auto why = ReadText(m_db, "%s%s", SystemKeys::UnknownPrefix, VulkanDeviceCount);
            return RequireVersion("VulkanRequirement", levels, std::nullopt, "",
                                  Text("VulkanNotEnumerated", "no Vulkan device was enumerated: {1}",
                                       {why.value_or(Unknown())}));
        }
        struct Best
        {
            std::optional<int> version;
            std::string text;
            std::string device;
        };
        Best hardware;
        Best software;
        for (std::uint32_t i = 0; i < std::min(*devices, MaxDevices); ++i)
        {
            const auto version = ReadText(m_db, VulkanDeviceVersionFormat, i);
            const auto parsed = version ? ParseVulkanVersion(*version) : std::nullopt;
            const std::string type = ReadText(m_db, VulkanDeviceTypeFormat, i).value_or("");
            Best* kind = type == "cpu" ? &software
                         : type == "discrete" || type == "integrated" || type == "virtual" ? &hardware
                                                                                            : nullptr;
            if (kind != nullptr && parsed && (!kind->version || *parsed > *kind->version))
                *kind = Best{parsed, *version, ReadText(m_db, VulkanDeviceNameFormat, i).value_or(Unknown())};
        }
        const Best* judged = hardware.version ? &hardware
                             : software.version && m_thresholds.allowSoftwareRenderer ? &software
                                                                                       : nullptr;
        if (judged != nullptr)
        {
            const std::string on = Text("VulkanOnDevice", "{1} on {2}", {judged->text, judged->device});
            return RequireVersion("VulkanRequirement", levels, judged->version,
                                  judged == &software ? on + " (" + Text("SoftwareRenderer", "software renderer") + ")"
                                                      : on,
                                  "", judged->text);
        }
        if (software.version)  // a set level fails: the only device draws on the processor
            return RequireVersion("VulkanRequirement", levels, 0,
                                  Text("VulkanSoftwareOnly",
                                       "no hardware device; {1} on {2} is a software renderer (AllowSoftwareRenderer = false)",
                                       {software.text, software.device}),
                                  "", Text("NoHardwareDevice", "no hardware device"));
        return RequireVersion("VulkanRequirement", levels, 0, GetLocalizedString("none"));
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

    void GraphicsApis()
    {
        using namespace HardwareKeys;
        VulkanDrivers();
        Information* vulkan = Vulkan();
        if (ReadText(m_db, OsFamily) != std::string("windows"))
            return;
        std::optional<int> level;
        std::string levelText;
        for (std::uint32_t i = 0; i < std::min(ReadNumber(m_db, GpuCount).value_or(0), MaxDevices); ++i)
            if (const auto text = ReadText(m_db, GpuDirect3DLevelFormat, i))
                if (const auto parsed = ParseDirect3DLevel(*text); parsed && (!level || *parsed > *level))
                {
                    level = parsed;
                    levelText = *text;
                }
        const Levels levels =
            Consistent("MinimumDirect3DLevel", ParseDirect3DLevel(m_thresholds.minimumDirect3DLevel).value_or(0),
                       Shown(m_thresholds.minimumDirect3DLevel), "RecommendedDirect3DLevel",
                       ParseDirect3DLevel(m_thresholds.recommendedDirect3DLevel).value_or(0),
                       Shown(m_thresholds.recommendedDirect3DLevel));
        Information* direct3d = RequireVersion("Direct3DRequirement", levels, level, levelText);
        // "Vulkan 1.3 or Direct3D 12_0": where both are judged, the better verdict stands for both.
        if (m_thresholds.eitherGraphicsApi && vulkan != nullptr && direct3d != nullptr &&
            vulkan->GetTestResult() != TestNotEvaluated && direct3d->GetTestResult() != TestNotEvaluated)
        {
            const auto rank = [](ETestResult verdict) { return verdict == TestPassed ? 0 : verdict == TestBelowRecommended ? 1 : 2; };
            const ETestResult better =
                rank(vulkan->GetTestResult()) <= rank(direct3d->GetTestResult()) ? vulkan->GetTestResult() : direct3d->GetTestResult();
            vulkan->SetTestResult(better);
            direct3d->SetTestResult(better);
        }
    }

    // Firmware, Secure Boot and TPM, each a single requirement: 0 asks for nothing, and a record
    // that asks for nothing is information.
    void PlatformSecurity()
    {
        m_group = "security";
        using namespace HardwareKeys;
        const auto firmware = ReadText(m_db, FirmwareType);
        const int uefi = firmware ? (*firmware == "uefi" ? 1 : 0) : -1;
        const int needUefi = m_thresholds.requireUefi ? 1 : 0;
        RequireLevel("FirmwareRequirement", m_thresholds.requireUefi ? "UEFI" : GetLocalizedString("none"), needUefi,
                     firmware ? std::optional<int>(uefi) : std::nullopt, firmware.value_or(""));
        PartitionStyle();
        m_group = "security";

        // The choice's index is the level: 0 off, 1 capable, 2 enabled.
        const int needSecureBoot = std::clamp(m_thresholds.requiredSecureBoot, 0, 2);
        const char* const secureBootWords[][2] = {{"SecureBootOff", "off"},
                                                  {"SecureBootCapable", "capable"},
                                                  {"SecureBootEnabled", "enabled"}};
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
        RequireLevel("SecureBootRequirement",
                     Text(secureBootWords[needSecureBoot][0], secureBootWords[needSecureBoot][1]), needSecureBoot,
                     secureBoot, secureBootText);

        // The choice's index: 0 none, 1 "1.2", 2 "2.0"; judged as 0, 12 and 20.
        const int tpmChoice = std::clamp(m_thresholds.requiredTpm, 0, 2);
        const int needTpm = tpmChoice == 2 ? 20 : tpmChoice == 1 ? 12 : 0;
        std::optional<int> tpm;
        std::string tpmText;
        const auto present = ReadFlag(m_db, TpmPresent);
        const auto version = ReadText(m_db, TpmVersion);
        if (present == false)
        {
            tpm = 0;
            tpmText = GetLocalizedString("none");
        }
        else if (const std::optional<int> level = present && version ? TpmLevel(*version) : std::nullopt)
        {
            // Any version the module read is judged by its number: a TCG 1.1 chip is below 1.2.
            tpm = *level;
            tpmText = *version;
        }
        else if (present && needTpm == 0)
        {
            tpm = 0;  // there is one, of a version not told; nothing is asked of it
            tpmText = GetLocalizedString("unknown");
        }
        RequireLevel("TpmRequirement", needTpm == 0 ? GetLocalizedString("none") : needTpm == 12 ? "1.2" : "2.0",
                     needTpm, tpm, tpmText,
                     tpm ? (*tpm == 20 ? "2.0" : *tpm == 12 ? "1.2" : "") : "");
    }

    // The system disk's partition table: GPT, where it is required, else anything.
    void PartitionStyle()
    {
        m_group = "storage";
        const auto style = ReadText(m_db, StoragePartitions);
        const std::string required = m_thresholds.requireGpt ? "gpt" : GetLocalizedString("none");
        RequireLevel("PartitionStyleRequirement", required, m_thresholds.requireGpt ? 1 : 0,
                     style ? std::optional<int>(*style == "gpt" ? 1 : 0) : std::nullopt, style.value_or(""));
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

    // A requirement of one level, judged when it requires something; parameter names the threshold
    // that sets the level where the record's tag alone does not tell it.
    void JudgeLevel(const char* tag, const std::string& description, const std::string& required, int requirement,
                    std::optional<int> value, const std::string& valueText, const char* parameter = nullptr)
    {
        if (requirement == 0)
        {
            NothingRequired(tag, value ? valueText : Unknown());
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

    // level is the value as the requirement's level is written ("2.0"), where it is one and reads
    // alike in every language: a record tells it, judged or not, so that a profile can be taken
    // from this machine.
    void RequireLevel(const char* tag, const std::string& required, int requirement, std::optional<int> value,
                      const std::string& valueText, const std::string& level = std::string())
    {
        JudgeLevel(tag, Text("RequiredLevelDescription", "required: {1}", {required}), required, requirement, value,
                   valueText);
        if (!value || level.empty())
            return;
        Information* record = requirement == 0 ? m_information.back() : m_requirements.back();
        RecordDescription described = *GetRecordDescription(*record);
        described.minimumParameter = LevelParametersOf(tag).minimum;
        described.valueText = level;
        DescribeRecord(*record, std::move(described));
    }

    // Over the interpreter's own requirements, by the rule the application applies to all:
    // any failure fails, else any shortfall is below recommended.
    ETestResult OverallVerdict() const
    {
        // With no requirement there is nothing to pass, hence not evaluated. Records that were not
        // judged leave the verdict as it is: one passed and one unjudged give passed.
        ETestResult verdict = m_own.empty() ? TestNotEvaluated : TestPassed;
        for (const Information* record : m_own)
        {
            // A failure settles the verdict at once, whereas a shortfall has to let the loop go
            // on, since a failure may still follow.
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

// The Builder lives for this call only; what remains are the records in the keeper, the pointers
// appended to both lists and the returned summary. Entries already in the lists are kept. The
// keeper has to outlive every use of the lists.
Summary InterpretSystem(const Detection::IResultDatabase& database, const Thresholds& thresholds,
                        RecordKeeper& keeper, std::vector<Information*>& requirements,
                        std::vector<Information*>& information)
{
    return Builder(database, thresholds, keeper, requirements, information).Build();
}
}  // namespace SystemInterpreter
