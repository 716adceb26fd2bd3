// The module interface of system.tst and its entry point.
#include "SystemPluginIds.h"
#include "SystemTestRuns.h"
#include "common/TestModule.h"

#include "detectionapi/Export.h"

// Hands the host one module object listing five tests, each with an id, a display name, a version
// and the function that runs it. The processor entry depends on the operating system test and the
// memory entry on the processor test, so their order in a run matters. Every call returns the same
// pointer to a static object, so the caller must not delete it.
extern "C" DETECTIONAPI_PLUGIN_EXPORT PluginManagerAPI::IPluginDLL* GetPluginManagerAPIInterface()
{
    using namespace SystemTests;
    constexpr int Version = 1;
    // Made at the first call after loading, destroyed when the module is freed.
    static PluginCommon::TestModule module(
        {{SystemPluginIds::OsTest, "Operating system", Version, RunOsTest},
         {SystemPluginIds::CpuTest, "Processor", Version, RunCpuTest,
          {Detection::PluginDependency(SystemPluginIds::OsTest,
                                       "The processor test needs the operating system test, which "
                                       "measures the machine's architecture.")}},
         {SystemPluginIds::MemoryTest, "Memory", Version, RunMemoryTest,
          {Detection::PluginDependency(SystemPluginIds::CpuTest,
                                       "The memory test reads the control groups the processor test "
                                       "has read in the same run.")}},
         {SystemPluginIds::StorageTest, "Storage", Version, RunStorageTest},
         {SystemPluginIds::DisplayTest, "Display adapters", Version, RunDisplayTest}});
    return &module;
}
