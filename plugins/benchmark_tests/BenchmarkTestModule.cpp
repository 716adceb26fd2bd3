// The module interface of benchmark.tst and its entry point. Loading it makes nothing but the
// descriptors: the workloads' input is made when a score is asked for.
#include "BenchmarkTestRuns.h"
#include "SystemPluginIds.h"
#include "common/TestModule.h"

#include "detectionapi/Export.h"

extern "C" DETECTIONAPI_PLUGIN_EXPORT PluginManagerAPI::IPluginDLL* GetPluginManagerAPIInterface()
{
    using namespace BenchmarkTests;
    using Detection::PluginDependency;
    constexpr int Version = 1;
    // Made at the first call after loading, destroyed when the module is freed.
    static PluginCommon::TestModule module(
        {{SystemPluginIds::CpuScoreTest, "Processor score", Version, RunCpuScoreTest,
          {PluginDependency(SystemPluginIds::CpuTest,
                            "The processor score runs one thread per usable processor, which the processor test counts.")}},
         {SystemPluginIds::MemoryBandwidthTest, "Memory bandwidth", Version, RunMemoryBandwidthTest},
         {SystemPluginIds::StorageSpeedTest, "Storage speed", Version, RunStorageSpeedTest,
          {PluginDependency(SystemPluginIds::StorageTest,
                            "The storage speed is measured at the install path the storage test measured.")}}});
    return &module;
}
