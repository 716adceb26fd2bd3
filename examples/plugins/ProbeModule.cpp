// example_probe.tst: a test module with one test that stores a value of each kind of key. A real
// probe measures; this one stores fixed values, so that its interpreter's verdicts are known.
#include "ExampleIds.h"
#include "ExampleKeys.h"

#include "detectionapi/Export.h"
#include "detectionapi/pluginmanager/ITest.h"
#include "detectionapi/pluginmanager/ITestDLL.h"
#include "detectionapi/pluginmanager/ITestDescriptor.h"
#include "detectionapi/resultdatabase/IResultDatabase.h"

#include <cstdint>

namespace
{
class ProbeTest : public Detection::ITest
{
public:
    const char* GetName() override { return "Example probe"; }
    int GetVersion() override { return 1; }

    // Stores what it found; throws nothing. A Detection::Exception thrown here would end the run
    // (the host reports "Detection failed" with its message); any other exception must never
    // leave Run.
    void Run(Detection::IResultDatabase* database) override
    {
        database->SetULong(ExampleKeys::Cores, 6);
        database->SetInt64(ExampleKeys::Offset, -5000000000LL);
        database->SetDouble(ExampleKeys::Load, 0.25);
        database->SetString(ExampleKeys::Label, "example machine");
        database->SetBool(ExampleKeys::Accelerated, true);
        const std::uint64_t disks[] = {512000, 2048};
        database->SetULong(ExampleKeys::DiskCount, 2);
        for (int i = 0; i < 2; ++i)
            database->SetUInt64(ExampleKeys::Disk, disks[i], i);
    }
};

class ProbeDescriptor : public Detection::ITestDescriptor
{
public:
    // No dependencies: a test that needs another's results lists it in m_PluginDependencies
    // (identity and description), and is run after it.
    Detection::ITest* CreateTest() override { return new ProbeTest; }
    void ReleaseTest(Detection::ITest* test) override { delete test; }
    // A static object of the module: nothing to free, it goes when the module is freed.
    void Release() override {}
    const char* GetName() override { return "Example probe"; }
    PluginManagerAPI::PluginID GetPluginID() override { return ExampleIds::ProbeTest; }
    int GetVersion() override { return 1; }
};

class ProbeModule : public Detection::ITestDLL
{
public:
    unsigned int GetDescriptorCount() override { return 1; }
    Detection::ITestDescriptor* GetDescriptor(unsigned int index) override
    {
        return index == 0 ? &m_descriptor : nullptr;
    }
    void Initialize() override {}
    void ShutDown() override {}

private:
    ProbeDescriptor m_descriptor;
};
}  // namespace

extern "C" DETECTIONAPI_PLUGIN_EXPORT PluginManagerAPI::IPluginDLL* GetPluginManagerAPIInterface()
{
    // Made at the first call after loading, destroyed when the module is freed.
    static ProbeModule module;
    return &module;
}
