// The module interface of hardware.tst and its entry point.
#include "HardwareTestRuns.h"
#include "SystemPluginIds.h"
#include "common/TestModule.h"

#include "detectionapi/Export.h"

extern "C" DETECTIONAPI_PLUGIN_EXPORT PluginManagerAPI::IPluginDLL* GetPluginManagerAPIInterface()
{
    using namespace HardwareTests;
    constexpr int Version = 1;
    // Made at the first call after loading, destroyed when the module is freed.
    static PluginCommon::TestModule module(
        {{SystemPluginIds::FirmwareTest, "Firmware and TPM", Version, RunFirmwareTest},
         {SystemPluginIds::GraphicsApiTest, "Graphics APIs", Version, RunGraphicsApiTest},
         {SystemPluginIds::GraphicsDeviceTest, "Graphics devices", Version, RunGraphicsDeviceTest,
          {Detection::PluginDependency(SystemPluginIds::DisplayTest,
                                       "The graphics device test needs the display adapter test, "
                                       "whose adapters it completes.")}}});
    return &module;
}
