#pragma once

#include "detectionapi/pluginmanager/ITest.h"
#include "detectionapi/pluginmanager/ITestDescriptor.h"

#include <string>
#include <vector>

namespace PluginCommon
{
/// What a test of this module does with the database in its Run.
using RunFunction = void (*)(Detection::IResultDatabase* database);

/// Describes one test of the module: its identity, name, version and dependencies, and the
/// function its instances run. The module keeps its descriptors as static objects, so Release
/// leaves them alone.
class TestDescriptor : public Detection::ITestDescriptor
{
public:
    TestDescriptor(unsigned int id, const char* name, int version, RunFunction run,
                   std::vector<Detection::PluginDependency> dependencies = {});

    /// A new instance; the library hands it back through ReleaseTest after one Run.
    Detection::ITest* CreateTest() override;
    void ReleaseTest(Detection::ITest* test) override;
    void Release() override;
    const char* GetName() override;
    PluginManagerAPI::PluginID GetPluginID() override;
    int GetVersion() override;

private:
    unsigned int m_id;
    std::string m_name;
    int m_version;
    RunFunction m_run;
};
}  // namespace PluginCommon
