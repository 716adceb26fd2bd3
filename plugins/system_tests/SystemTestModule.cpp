// The module interface of system.tst and its entry point.
#include "SystemPluginIds.h"
#include "SystemTestDescriptor.h"
#include "SystemTestRuns.h"

#include "detectionapi/Export.h"
#include "detectionapi/pluginmanager/ITestDLL.h"

namespace SystemTests
{
namespace
{
constexpr int Version = 1;

class SystemTestModule : public Detection::ITestDLL
{
public:
    SystemTestModule()
        : m_descriptors{
              {SystemPluginIds::OsTest, "Operating system", Version, RunOsTest},
              {SystemPluginIds::CpuTest, "Processor", Version, RunCpuTest,
               {Detection::PluginDependency(SystemPluginIds::OsTest,
                                            "The processor test needs the operating system test, which "
                                            "measures the machine's architecture.")}},
              {SystemPluginIds::MemoryTest, "Memory", Version, RunMemoryTest,
               {Detection::PluginDependency(SystemPluginIds::CpuTest,
                                            "The memory test reads the control groups the processor test "
                                            "has read in the same run.")}},
              {SystemPluginIds::StorageTest, "Storage", Version, RunStorageTest},
              {SystemPluginIds::DisplayTest, "Display adapters", Version, RunDisplayTest}}
    {
    }

    unsigned int GetDescriptorCount() override { return Count; }
    Detection::ITestDescriptor* GetDescriptor(unsigned int index) override
    {
        return index < Count ? &m_descriptors[index] : nullptr;
    }
    void Initialize() override {}
    void ShutDown() override {}

private:
    static constexpr unsigned int Count = 5;
    SystemTestDescriptor m_descriptors[Count];
};
}  // namespace
}  // namespace SystemTests

extern "C" DETECTIONAPI_PLUGIN_EXPORT PluginManagerAPI::IPluginDLL* GetPluginManagerAPIInterface()
{
    // Made at the first call after loading, destroyed when the module is freed.
    static SystemTests::SystemTestModule module;
    return &module;
}
