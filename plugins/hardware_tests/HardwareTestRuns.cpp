#include "HardwareTestRuns.h"

#include "FirmwareInfo.h"
#include "HardwareResultKeys.h"
#include "HardwareStore.h"
#include "VulkanLoader.h"

namespace HardwareTests
{
void RunFirmwareTest(Detection::IResultDatabase* database)
{
    StoreFirmware(*database, MeasureFirmware());
}

void RunGraphicsApiTest(Detection::IResultDatabase* database)
{
    StoreText(*database, HardwareKeys::VulkanVersion, ReadVulkanInstanceVersion(VulkanLoaderName()));
}
}  // namespace HardwareTests
