// example_judge.intr: an interpreter module that reads what example_probe.tst stored and judges
// it. Every record's display name is its tag looked up in the host's localization file, or in the
// texts beside this module (example_judge.intr.ini); a missing result is handled here, never
// thrown out of Interpret.
#include "ExampleIds.h"
#include "ExampleKeys.h"
#include "common/RecordKeeper.h"

#include "detectionapi/Export.h"
#include "detectionapi/interpretation/InformationBool.h"
#include "detectionapi/interpretation/InformationFloat.h"
#include "detectionapi/interpretation/InformationString.h"
#include "detectionapi/interpretation/MinimumRecommendedRequirementInt.h"
#include "detectionapi/interpretation/RequirementBool.h"
#include "detectionapi/pluginmanager/IInterpreter.h"
#include "detectionapi/pluginmanager/IInterpreterDLL.h"
#include "detectionapi/pluginmanager/IInterpreterDescriptor.h"
#include "detectionapi/resultdatabase/IResultDatabase.h"
#include "detectionapi/resultdatabase/ResultDBException.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
// The records handed out stay the module's: the application's lists point at them until it is
// released, so the keeper, which owns them, lives as long as the descriptor.
using PluginCommon::RecordKeeper;

class JudgeInterpreter : public Detection::IInterpreter
{
public:
    explicit JudgeInterpreter(RecordKeeper& records) : m_records(records) {}

    const char* GetName() override { return "Example judge"; }
    int GetVersion() override { return 1; }
    ParameterList* GetParameterList() override { return nullptr; }  // no settings to publish

    void Interpret(const Detection::IResultDatabase* database, std::vector<Information*>* requirements,
                   std::vector<Information*>* information) override
    {
        try
        {
            information->push_back(
                m_records.Make<InformationString>("ExampleLabel", database->GetString(ExampleKeys::Label, 0)));
            information->push_back(
                m_records.Make<InformationFloat>("ExampleLoad", static_cast<float>(database->GetDouble(ExampleKeys::Load, 0))));
            information->push_back(
                m_records.Make<InformationBool>("ExampleAccelerated", "", database->GetBool(ExampleKeys::Accelerated, 0)));

            // At least 4 cores, 8 recommended: 6 is below recommended.
            auto* cores = m_records.Make<MinimumRecommendedRequirementInt>("ExampleCoresRequirement", 4, 8,
                               static_cast<int>(database->GetULong(ExampleKeys::Cores, 0)));
            cores->Test();
            requirements->push_back(cores);

            // The largest disk, in MiB: at least 100000, 250000 recommended.
            std::uint64_t largest = 0;
            for (std::uint32_t i = 0; i < database->GetULong(ExampleKeys::DiskCount, 0); ++i)
                largest = std::max<std::uint64_t>(largest, database->GetUInt64(ExampleKeys::Disk, 0, static_cast<int>(i)));
            auto* disk = m_records.Make<MinimumRecommendedRequirementInt>("ExampleDiskRequirement", 100000, 250000,
                              static_cast<int>(std::min<std::uint64_t>(largest, 0x7fffffff)));
            disk->Test();
            requirements->push_back(disk);

            auto* accelerated = m_records.Make<RequirementBool>("ExampleAccelerationRequirement", "", true,
                                     database->GetBool(ExampleKeys::Accelerated, 0));
            accelerated->Test();
            requirements->push_back(accelerated);
        }
        catch (const Detection::ResultDBException&)
        {
            // The probe did not run (or stored less): say so instead of ending the whole run.
            requirements->push_back(m_records.Make<RequirementBool>("ExampleProbeMissing", "", true, false));
            requirements->back()->Test();
        }
    }

    void SaveResults() override {}
    void QueryInfo(const char*, char* firstBuffer, int firstBufferSize, char* secondBuffer, int secondBufferSize,
                   ETestResult* result, std::vector<Information*>, std::vector<Information*>) override
    {
        // Queries this interpreter does not answer leave the buffers and the verdict alone.
        (void)firstBuffer, (void)firstBufferSize, (void)secondBuffer, (void)secondBufferSize, (void)result;
    }
    bool WriteRecommendedVideoSettings(const Detection::IResultDatabase*, std::vector<Information*>*,
                                       std::vector<Information*>*) override
    {
        return false;
    }

private:
    RecordKeeper& m_records;
};

class JudgeDescriptor : public Detection::IInterpreterDescriptor
{
public:
    Detection::IInterpreter* CreateInterpreter() override { return new JudgeInterpreter(m_records); }
    void ReleaseInterpreter(Detection::IInterpreter* interpreter) override { delete interpreter; }
    void Release() override {}
    const char* GetName() override { return "Example judge"; }
    PluginManagerAPI::PluginID GetPluginID() override { return ExampleIds::JudgeInterpreter; }
    int GetVersion() override { return 1; }

private:
    RecordKeeper m_records;
};

class JudgeModule : public Detection::IInterpreterDLL
{
public:
    unsigned int GetDescriptorCount() override { return 1; }
    Detection::IInterpreterDescriptor* GetDescriptor(unsigned int index) override
    {
        return index == 0 ? &m_descriptor : nullptr;
    }

private:
    JudgeDescriptor m_descriptor;
};
}  // namespace

extern "C" DETECTIONAPI_PLUGIN_EXPORT PluginManagerAPI::IPluginDLL* GetPluginManagerAPIInterface()
{
    static JudgeModule module;
    return &module;
}
