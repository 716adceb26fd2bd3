// The module interface of system.intr, its one descriptor and its interpreter instances.
#include "HardwareResultKeys.h"
#include "SystemResultKeys.h"
#include "QueryAnswer.h"
#include "common/RecordKeeper.h"
#include "RegistrySettings.h"
#include "BenchmarkResultKeys.h"
#include "SystemInterpretation.h"
#include "SystemPluginIds.h"
#include "Thresholds.h"
#include "VideoSettings.h"

#include "detectionapi/Export.h"
#include "detectionapi/interpretation/RequestWriter.h"
#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/pluginmanager/IInterpreter.h"
#include "detectionapi/pluginmanager/IInterpreterDLL.h"
#include "detectionapi/pluginmanager/IInterpreterDescriptor.h"
#include "detectionapi/pluginmanager/ModuleExtensions.h"

#include <map>
#include <optional>

namespace SystemInterpreter
{
using PluginCommon::RecordKeeper;

namespace
{
constexpr const char* Name = "System requirements";
constexpr int Version = 1;

// What outlives the short-lived instances: the thresholds and their parameter list (which the
// interpreter manager keeps after an instance is gone), the records handed out, and what the
// last interpretation found. One per process, as the module is: applications that load it share
// it, except for the records, which are kept per application (by the address of the requirement
// list it interprets into) and go when it is released. The validator and the thresholds are declared before the list,
// whose parameters refer to them.
struct InterpreterState
{
    InterpreterState() { AddThresholdParameters(parameters, thresholds, validator); }

    // The saved thresholds are read when the first instance is made: by then the library has
    // told the module the host's settings scope, which a static constructor would not know yet.
    void RestoreOnce()
    {
        if (restored)
            return;
        restored = true;
        RestoreThresholds(parameters);
    }

    bool restored = false;
    Thresholds thresholds;
    ThresholdValidator validator;
    ParameterList parameters;
    std::map<const void*, RecordKeeper> records;
    std::optional<Summary> last;
};

// The module's one state, made at the first use and gone when the module is freed.
InterpreterState& SharedState()
{
    static InterpreterState state;
    return state;
}

// The verdict of the video memory requirement on database under thresholds, judged afresh so
// that it matches the current thresholds whether or not a run came first; none when it is not
// judged.
std::optional<ETestResult> VideoMemoryVerdict(const Detection::IResultDatabase& database, const Thresholds& thresholds)
{
    RecordKeeper scratch;
    std::vector<Information*> requirements;
    std::vector<Information*> information;
    InterpretSystem(database, thresholds, scratch, requirements, information);
    for (const Information* record : requirements)
        if (record->GetTagName() == "VideoMemoryRequirement")
            return record->GetTestResult();
    return std::nullopt;
}

class SystemInterpreterInstance : public Detection::IInterpreter
{
public:
    explicit SystemInterpreterInstance(InterpreterState& state) : m_state(state) {}

    const char* GetName() override { return Name; }
    int GetVersion() override { return Version; }

    ParameterList* GetParameterList() override { return &m_state.parameters; }

    void Interpret(const Detection::IResultDatabase* database, std::vector<Information*>* requirements,
                   std::vector<Information*>* information) override
    {
        if (database == nullptr || requirements == nullptr || information == nullptr)
            return;
        m_state.last = InterpretSystem(*database, m_state.thresholds, m_state.records[requirements], *requirements,
                                       *information);
    }

    // Saves the thresholds the machine was judged against beside what was found, so the two
    // can be read together; before any interpretation there is nothing to save.
    void SaveResults() override
    {
        if (!m_state.last)
            return;
        SaveThresholds(m_state.parameters);
        SaveSummary(*m_state.last);
    }

    void QueryInfo(const char* query, char* firstBuffer, int firstBufferSize, char* secondBuffer, int secondBufferSize,
                   ETestResult* result, std::vector<Information*> requirements,
                   std::vector<Information*> information) override
    {
        AnswerQuery(query, firstBuffer, firstBufferSize, secondBuffer, secondBufferSize, result, requirements,
                    information);
    }

    bool WriteRecommendedVideoSettings(const Detection::IResultDatabase* database, std::vector<Information*>*,
                                       std::vector<Information*>*) override
    {
        if (database == nullptr)
            return false;
        const std::optional<VideoSettings> settings =
            RecommendVideoSettings(*database, VideoMemoryVerdict(*database, m_state.thresholds));
        if (!settings)
            return false;
        SaveVideoSettings(*settings);
        return true;
    }

private:
    InterpreterState& m_state;
};

class SystemInterpreterDescriptor : public Detection::IInterpreterDescriptor
{
public:
    Detection::IInterpreter* CreateInterpreter() override
    {
        m_state.RestoreOnce();
        return new SystemInterpreterInstance(m_state);
    }
    void ReleaseInterpreter(Detection::IInterpreter* interpreter) override { delete interpreter; }
    // A static object of the module: it goes when the module is freed.
    void Release() override {}
    const char* GetName() override { return Name; }
    PluginManagerAPI::PluginID GetPluginID() override { return SystemPluginIds::SystemInterpreter; }
    int GetVersion() override { return Version; }

    const Thresholds& GetThresholds() const { return m_state.thresholds; }

private:
    InterpreterState& m_state = SharedState();
};

class SystemInterpreterModule : public Detection::IInterpreterDLL
{
public:
    unsigned int GetDescriptorCount() override { return 1; }
    Detection::IInterpreterDescriptor* GetDescriptor(unsigned int index) override
    {
        return index == 0 ? &m_descriptor : nullptr;
    }

    const Thresholds& GetThresholds() const { return m_descriptor.GetThresholds(); }

private:
    SystemInterpreterDescriptor m_descriptor;
};

// Made at the first call after loading, destroyed when the module is freed.
SystemInterpreterModule& TheModule()
{
    static SystemInterpreterModule module;
    return module;
}

// The thresholds in effect (the library readied the instances, so a host's profile is applied)
// decide what the tests are asked for.
void WriteRequests(Detection::RequestWriter& writer)
{
    const Thresholds& thresholds = TheModule().GetThresholds();
    if (AsksForGraphicsProbe(thresholds))
        writer.Write(HardwareKeys::GraphicsProbeRequestName, HardwareKeys::GraphicsProbeDeep);
    // The storage test measures the install path beside the home and working directories.
    if (!thresholds.installPath.empty())
        writer.Write(SystemKeys::InstallPathRequestName, thresholds.installPath.c_str());
    // The capability scores take seconds: measured only where a level (or MeasureScores) asks.
    const ScoreRequests scores = AsksForScores(thresholds);
    if (scores.cpu)
        writer.Write(BenchmarkKeys::CpuScoreRequestName, "1");
    if (scores.memory)
        writer.Write(BenchmarkKeys::MemoryBandwidthRequestName, "1");
    if (scores.storage)
        writer.Write(BenchmarkKeys::StorageSpeedRequestName, "1");
}

// The host's settings scope, told when the module loads, before any instance reads a setting.
void TakeSettingsScope(const char* scope)
{
    SetSettingsScope(scope != nullptr ? scope : "");
}

// An application is released: the records made for it go, whoever else keeps the module.
void ReleaseRecords(const void* requirementList)
{
    SharedState().records.erase(requirementList);
}

const DetectionModuleExtensions Extensions = {sizeof(DetectionModuleExtensions), WriteRequests, TakeSettingsScope,
                                              ReleaseRecords};
}  // namespace
}  // namespace SystemInterpreter

extern "C" DETECTIONAPI_PLUGIN_EXPORT PluginManagerAPI::IPluginDLL* GetPluginManagerAPIInterface()
{
    return &SystemInterpreter::TheModule();
}

extern "C" DETECTIONAPI_PLUGIN_EXPORT const DetectionModuleExtensions* DetectionModuleExtensionsEntry()
{
    return &SystemInterpreter::Extensions;
}
