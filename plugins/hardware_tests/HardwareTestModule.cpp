// The module interface of hardware.tst and its entry point.
#include "HardwareTestRuns.h"
#include "SystemPluginIds.h"
#include "SystemTestDescriptor.h"

#include "detectionapi/Export.h"
#include "detectionapi/pluginmanager/ITestDLL.h"

namespace HardwareTests
{
namespace
{
using SystemTests::SystemTestDescriptor;
// Shared by the three descriptors, so raising it raises the version of all of them.
constexpr int Version = 1;

// Owns the descriptors as a plain array member. The pointers GetDescriptor hands out lead into it,
// so they stay valid as long as the module object and must not be deleted by the caller.
class HardwareTestModule : public Detection::ITestDLL
{
public:
    HardwareTestModule()
        : m_descriptors{{SystemPluginIds::FirmwareTest, "Firmware and TPM", Version, RunFirmwareTest},
                        {SystemPluginIds::GraphicsApiTest, "Graphics APIs", Version, RunGraphicsApiTest},
                        {SystemPluginIds::GraphicsDeviceTest, "Graphics devices", Version, RunGraphicsDeviceTest,
                         {Detection::PluginDependency(SystemPluginIds::DisplayTest,
                                                      "The graphics device test needs the display adapter test, "
                                                      "whose adapters it completes.")}}}
    {
    }

    unsigned int GetDescriptorCount() override { return Count; }
    Detection::ITestDescriptor* GetDescriptor(unsigned int index) override
    {
        // Index 3 and above gives null.
        return index < Count ? &m_descriptors[index] : nullptr;
    }
    void Initialize() override {}
    void ShutDown() override {}

private:
    // Sizes the array and bounds GetDescriptor; a further test needs it raised, or the longer
    // initializer list does not compile.
    static constexpr unsigned int Count = 3;
    SystemTestDescriptor m_descriptors[Count];
};
}  // namespace
}  // namespace HardwareTests

extern "C" DETECTIONAPI_PLUGIN_EXPORT PluginManagerAPI::IPluginDLL* GetPluginManagerAPIInterface()
{
    // Built on the first call; later calls return the same object.
    static HardwareTests::HardwareTestModule module;
    return &module;
}
