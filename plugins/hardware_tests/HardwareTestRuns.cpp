#include "HardwareTestRuns.h"

#include "FirmwareInfo.h"
#include "GraphicsDevices.h"
#include "HardwareResultKeys.h"
#include "HardwareStore.h"
#include "common/SystemRoot.h"
#include "VulkanLoader.h"

namespace HardwareTests
{
using PluginCommon::SystemRoot;

void RunFirmwareTest(Detection::IResultDatabase* database)
{
    StoreFirmware(*database, MeasureFirmware());
}

void RunGraphicsApiTest(Detection::IResultDatabase* database)
{
    StoreText(*database, HardwareKeys::VulkanVersion, ReadVulkanInstanceVersion(VulkanLoaderName()));
}

void RunGraphicsDeviceTest(Detection::IResultDatabase* database)
{
    const ProbeSettings settings = ReadProbeSettings(*database);
    if (!settings.deep)
    {
        StoreUnknown(*database, HardwareKeys::VulkanDeviceCount, settings.notRunReason);
        return;
    }
    ProbeGraphicsDevices(*database, settings, SystemRoot());
}
}  // namespace HardwareTests
