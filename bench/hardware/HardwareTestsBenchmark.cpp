// What each test of hardware.tst costs a detection, beside the display adapter test of system.tst
// that it completes: the built modules, loaded once, each test run into a fresh store. The deep
// probe runs with DETECTIONAPI_GRAPHICS_PROBE=deep, as a profile that asks for an API level sets
// it; with no adapters stored it asks the probe program for the Vulkan devices alone.
#include "SystemPluginIds.h"

#include "detectionapi/platform/Module.h"
#include "detectionapi/pluginmanager/IPluginDLL.h"
#include "detectionapi/pluginmanager/ITest.h"
#include "detectionapi/pluginmanager/ITestDLL.h"
#include "detectionapi/resultdatabase/internal/ResultDatabase.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <stdlib.h>

namespace
{
class Module
{
public:
    explicit Module(const char* path) : m_handle(Platform::LoadModule(path))
    {
        const auto entry = m_handle == nullptr ? nullptr
                                               : reinterpret_cast<PluginManagerAPI::GetPluginManagerAPIInterfaceFunction>(
                                                     Platform::FindModuleFunction(m_handle, "GetPluginManagerAPIInterface"));
        m_tests = entry == nullptr ? nullptr : dynamic_cast<Detection::ITestDLL*>(entry());
        if (m_tests == nullptr)
            throw std::runtime_error(std::string("cannot load ") + path);
    }
    ~Module() { Platform::CloseModule(m_handle); }
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    Detection::ITestDescriptor* Find(unsigned int id) const
    {
        for (unsigned int i = 0; i < m_tests->GetDescriptorCount(); ++i)
            if (m_tests->GetDescriptor(i)->GetPluginID().GetValue() == id)
                return m_tests->GetDescriptor(i);
        throw std::runtime_error("no such test");
    }

private:
    Platform::ModuleHandle m_handle;
    Detection::ITestDLL* m_tests;
};

void RunTest(benchmark::State& state, const char* modulePath, unsigned int id, bool deep)
{
    if (deep)
        setenv("DETECTIONAPI_GRAPHICS_PROBE", "deep", 1);
    else
        unsetenv("DETECTIONAPI_GRAPHICS_PROBE");
    const Module module(modulePath);
    Detection::ITestDescriptor* descriptor = module.Find(id);
    for (auto _ : state)
    {
        Detection::ResultDatabase database;
        Detection::ITest* test = descriptor->CreateTest();
        test->Run(&database);
        descriptor->ReleaseTest(test);
        benchmark::DoNotOptimize(database);
    }
}

void BM_DisplayAdapterTest(benchmark::State& state)
{
    RunTest(state, SYSTEM_TEST_MODULE, SystemPluginIds::DisplayTest, false);
}
void BM_FirmwareTest(benchmark::State& state)
{
    RunTest(state, HARDWARE_TEST_MODULE, SystemPluginIds::FirmwareTest, false);
}
void BM_GraphicsApiTest(benchmark::State& state)
{
    RunTest(state, HARDWARE_TEST_MODULE, SystemPluginIds::GraphicsApiTest, false);
}
void BM_GraphicsDeviceTestNotAsked(benchmark::State& state)
{
    RunTest(state, HARDWARE_TEST_MODULE, SystemPluginIds::GraphicsDeviceTest, false);
}
void BM_GraphicsDeviceTestDeep(benchmark::State& state)
{
    RunTest(state, HARDWARE_TEST_MODULE, SystemPluginIds::GraphicsDeviceTest, true);
}
}  // namespace

// Wall time: the deep probe's cost is a child process, which this process's CPU time misses.
BENCHMARK(BM_DisplayAdapterTest)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirmwareTest)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraphicsApiTest)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraphicsDeviceTestNotAsked)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraphicsDeviceTestDeep)->UseRealTime()->Unit(benchmark::kMicrosecond)->Iterations(1);
