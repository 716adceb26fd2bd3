#include "RegistrySettings.h"

#include "Thresholds.h"

#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/parameters/RegConfigReader.h"
#include "detectionapi/parameters/RegConfigWriter.h"
#include "detectionapi/platform/RegistryKey.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>

namespace SystemInterpreter
{
namespace
{
// The host's settings scope; one per process, as the module is, and set when it loads.
std::string& Scope()
{
    static std::string scope;
    return scope;
}

// The key of the threshold list, under which the other lists have keys of their own.
std::string ThresholdKey()
{
    return SettingsPath() + "\\" + ThresholdListName;
}

// Writes list below path and reads it back: the writer reports nothing, and a run must not be
// told its settings were saved when the store refused them (a read-only home directory, say).
void WriteChecked(const std::string& path, ParameterList& list)
{
    Detection::RegConfigWriter writer;
    writer.WriteConfig(HKEY_CURRENT_USER, path.c_str(), &list);
    if (!writer.VerifyConfig(HKEY_CURRENT_USER, path.c_str(), &list))
        throw std::runtime_error("the registry key HKEY_CURRENT_USER\\" + path + "\\" + list.GetName() +
                                 " does not hold what was written to it");
}

// Marks an unmeasured value with a number that no real count or amount takes.
int OrMinusOne(const std::optional<int>& value)
{
    return value.value_or(-1);
}
}  // namespace

// SaveSummary stores these texts, so changing one changes what readers of the saved results find.
// A value outside the enumerators also ends as "not evaluated".
const char* VerdictText(ETestResult verdict)
{
    switch (verdict)
    {
    case TestPassed:
        return "passed";
    case TestFailed:
        return "failed";
    case TestBelowRecommended:
        return "below recommended";
    case TestNotEvaluated:
        break;
    }
    return "not evaluated";
}

void SetSettingsScope(const std::string& scope)
{
    Scope() = scope;
}

std::string SettingsPath()
{
    return Scope().empty() ? std::string(RegistryPath) : Scope();
}

void RestoreThresholds(ParameterList& thresholds)
{
    Detection::RegConfigReader().ReadConfig(HKEY_CURRENT_USER, SettingsPath().c_str(), &thresholds);
}

void SaveThresholds(ParameterList& thresholds)
{
    WriteChecked(SettingsPath(), thresholds);
}

void SaveSummary(const Summary& summary)
{
    // The variables the parameters are bound to outlive the list, which is declared after them.
    std::string verdict = VerdictText(summary.verdict);
    // Copies, because the list is given pointers to variables and the summary is const.
    std::string operatingSystem = summary.operatingSystem;
    std::string processor = summary.processor;
    int logical = OrMinusOne(summary.logicalProcessors);
    int memory = OrMinusOne(summary.memoryMiB);
    int disk = OrMinusOne(summary.freeDiskMiB);
    std::string adapter = summary.displayAdapter;

    ParameterList list;
    // The name is also the last part of the registry key, as the message in WriteChecked shows.
    list.SetName("LastResults");
    list.AddParameterString(1, "Verdict", "Verdict of the system requirements", &verdict, nullptr);
    list.AddParameterString(2, "OperatingSystem", "Operating system and kernel release", &operatingSystem, nullptr);
    list.AddParameterString(3, "Processor", "Processor model", &processor, nullptr);
    list.AddParameterInt(4, "LogicalProcessors", "Logical processors", &logical, nullptr);
    list.AddParameterInt(5, "PhysicalMemoryMiB", "Physical memory, MiB", &memory, nullptr);
    list.AddParameterInt(6, "FreeDiskMiB", "Free space in the home directory, MiB", &disk, nullptr);
    list.AddParameterString(7, "DisplayAdapter", "First display adapter", &adapter, nullptr);
    WriteChecked(ThresholdKey(), list);
}

void SaveVideoSettings(const VideoSettings& settings)
{
    // Clamped before the cast, since an unsigned value above INT_MAX would not fit an int:
    // 4000000000 is saved as 2147483647.
    int width = static_cast<int>(std::min<unsigned int>(settings.width, INT_MAX));
    int height = static_cast<int>(std::min<unsigned int>(settings.height, INT_MAX));
    int detail = settings.detail;
    std::string adapter = settings.adapterName;
    // Without the clamp 4294967295 would be cast to -1 and read back as unknown.
    int memory = settings.memoryMiB ? static_cast<int>(std::min<std::uint32_t>(*settings.memoryMiB, INT_MAX)) : -1;

    ParameterList list;
    list.SetName("VideoSettings");
    list.AddParameterInt(1, "Width", "Recommended horizontal resolution, pixels", &width, nullptr);
    list.AddParameterInt(2, "Height", "Recommended vertical resolution, pixels", &height, nullptr);
    list.AddParameterEnum(3, "DetailLevel", "Recommended detail level", DetailLevelChoices, &detail, nullptr);
    list.AddParameterString(4, "Adapter", "Display adapter the settings are for", &adapter, nullptr);
    list.AddParameterInt(5, "VideoMemoryMiB", "Its video memory, MiB", &memory, nullptr);
    // The key lies below that of the threshold list, beside LastResults.
    WriteChecked(ThresholdKey(), list);
}
}  // namespace SystemInterpreter
