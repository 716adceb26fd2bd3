// A test module as a plug-in author writes it against the installed headers.
#include "detectionapi/detectionapi.h"

namespace
{
class MemoryTest : public Detection::ITest
{
public:
    const char* GetName() override { return "consumer memory test"; }
    int GetVersion() override { return 1; }
    void Run(Detection::IResultDatabase*) override {}
};

class MemoryTestDescriptor : public Detection::ITestDescriptor
{
public:
    Detection::ITest* CreateTest() override { return new MemoryTest(); }
    // Deleting here keeps new and delete in the same module, and so on the same heap.
    void ReleaseTest(Detection::ITest* test) override { delete test; }
    // Nothing to free: the descriptor is a member of ConsumerModule and lives as long as it does.
    void Release() override {}
    const char* GetName() override { return "consumer memory test"; }
    PluginManagerAPI::PluginID GetPluginID() override { return 4711; }
    int GetVersion() override { return 1; }
};

class ConsumerModule : public Detection::ITestDLL
{
public:
    unsigned int GetDescriptorCount() override { return 1; }
    // The index can be ignored because GetDescriptorCount reports a single descriptor.
    Detection::ITestDescriptor* GetDescriptor(unsigned int) override { return &m_Descriptor; }
    void Initialize() override {}
    void ShutDown() override {}

private:
    MemoryTestDescriptor m_Descriptor;
};

ConsumerModule module;
}  // namespace

// C linkage keeps the exported name unmangled, so that it can be looked up by name.
extern "C" DETECTIONAPI_PLUGIN_EXPORT PluginManagerAPI::IPluginDLL* GetPluginManagerAPIInterface()
{
    // Points to a static object, which the caller must not delete.
    return &module;
}
