#include "HardwareTestRuns.h"

#include "FirmwareInfo.h"
#include "GraphicsDevices.h"
#include "HardwareResultKeys.h"
#include "HardwareStore.h"
#include "VulkanDrivers.h"
#include "common/SystemRoot.h"

namespace HardwareTests
{
using PluginCommon::SystemRoot;

void RunFirmwareTest(Detection::IResultDatabase* database)
{
    StoreFirmware(*database, MeasureFirmware());
}

void RunGraphicsApiTest(Detection::IResultDatabase* database)
{
    StoreVulkanDrivers(*database, FindVulkanDrivers(SystemRoot()));
}

void RunGraphicsDeviceTest(Detection::IResultDatabase* database)
{
    const ProbeSettings settings = ReadProbeSettings(*database);
    if (settings.deep)
        WarnOnce(settings.warning);
    if (!settings.deep)
    {
        // The loader's instance version is asked with the devices: asking it runs the loader's
        // implicit layers, which only the helper program may do.
        for (const char* key : {HardwareKeys::VulkanVersion, HardwareKeys::VulkanDeviceCount})
            StoreUnknown(*database, key, settings.notRunReason);
        return;
    }
    ProbeGraphicsDevices(*database, settings, SystemRoot());
}
}  // namespace HardwareTests
