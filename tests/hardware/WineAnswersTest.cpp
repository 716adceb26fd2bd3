// The Windows sources as Wine answers them, through the built modules: without a display, and
// under a virtual display (HARDWARE_EXPECT_DISPLAY=1, set where CTest runs this under xvfb-run
// with a Wine prefix of its own: a Wine server started without a display keeps saying so).
#include "HardwareResultKeys.h"
#include "ModuleTests.h"
#include "ScopedVariable.h"
#include "SystemPluginIds.h"
#include "SystemResultKeys.h"

#include "detectionapi/resultdatabase/internal/ResultDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
bool WithDisplay()
{
    const char* display = std::getenv("HARDWARE_EXPECT_DISPLAY");
    return display != nullptr && std::string(display) == "1";
}

std::string Stored(const Detection::ResultDatabase& database, const char* key)
{
    return database.GetCount("%s", key) == 0 ? "(absent)" : database.GetString("%s", 0, key);
}

// All of it, in the order the test manager runs it.
Detection::ResultDatabase Detect()
{
    ScopedVariable deep("DETECTIONAPI_GRAPHICS_PROBE", std::string("deep"));
    ScopedVariable timeout("DETECTIONAPI_GRAPHICS_PROBE_TIMEOUT_MS", std::string("20000"));
    Detection::ResultDatabase database;
    RunModuleTest(SYSTEM_TEST_MODULE, SystemPluginIds::DisplayTest, database);
    RunModuleTest(HARDWARE_TEST_MODULE, SystemPluginIds::FirmwareTest, database);
    RunModuleTest(HARDWARE_TEST_MODULE, SystemPluginIds::GraphicsApiTest, database);
    RunModuleTest(HARDWARE_TEST_MODULE, SystemPluginIds::GraphicsDeviceTest, database);
    return database;
}
}  // namespace

TEST(WineAnswers, FirmwareAndTpm)
{
    const Detection::ResultDatabase database = Detect();
    // Wine exports no GetFirmwareType, and its firmware variable call fails as on a BIOS machine.
    EXPECT_EQ(Stored(database, "firmware.type"), "bios");
    EXPECT_EQ(Stored(database, "firmware.secureboot"), "(absent)");
    EXPECT_EQ(Stored(database, "tpm.present"), "false") << "TBS_E_TPM_NOT_FOUND";
    EXPECT_EQ(Stored(database, "unknown.tpm.version"), "no TPM device");
}

TEST(WineAnswers, GraphicsWithOrWithoutADisplay)
{
    const Detection::ResultDatabase database = Detect();
    if (!WithDisplay())
    {
        // DXGI answers DXGI_ERROR_UNSUPPORTED: the display devices stand in, and nothing stops.
        EXPECT_EQ(Stored(database, "gpu0.memory.mib"), "(absent)");
        EXPECT_EQ(Stored(database, "gpu0.direct3d.level"), "(absent)");
        EXPECT_NE(Stored(database, "unknown.gpu0.direct3d.level").find("0x887a0004"), std::string::npos)
            << Stored(database, "unknown.gpu0.direct3d.level");
        return;
    }
    EXPECT_EQ(Stored(database, "gpu.count"), "1");
    EXPECT_EQ(Stored(database, "gpu0.name"), "NVIDIA GeForce GTX 470");
    EXPECT_EQ(Stored(database, "gpu0.vendor.id"), "0x10de");
    EXPECT_EQ(Stored(database, "gpu0.device.id"), "0x06cd");
    EXPECT_NE(Stored(database, "gpu0.memory.mib"), "(absent)") << "Wine gives the host's memory";
    EXPECT_NE(Stored(database, "gpu0.memory.shared.mib"), "(absent)");
    EXPECT_EQ(Stored(database, "gpu0.direct3d.level"), "11_1")
        << "D3D11's 11_1 beats D3D12's 11_0; " << Stored(database, "unknown.gpu0.direct3d.level");
    EXPECT_EQ(Stored(database, "monitor0.gpu"), "0") << "mapped by the output's name";
    EXPECT_EQ(Stored(database, "gpu0.wddm.version"), "(absent)") << "Wine's kernel thunks tell no driver version";
    EXPECT_EQ(Stored(database, "vulkan.version").rfind("1.3.", 0), 0u) << Stored(database, "vulkan.version");
    EXPECT_EQ(Stored(database, "vulkan0.type"), "cpu");
}

// Wine registers its Vulkan driver in the older list, HKLM\SOFTWARE\Khronos\Vulkan\Drivers, with
// its manifest in the system folder.
TEST(WineAnswers, VulkanDriversFromTheRegistry)
{
    const Detection::ResultDatabase database = Detect();
    ASSERT_EQ(Stored(database, "vulkan.driver.count"), "1") << Stored(database, "unknown.vulkan.manifest0");
    EXPECT_EQ(Stored(database, "vulkan.driver0.library"), "winevulkan.dll");
    EXPECT_EQ(Stored(database, "vulkan.driver0.found"), "true");
    EXPECT_EQ(Stored(database, "vulkan.driver0.api").rfind("1.", 0), 0u) << Stored(database, "vulkan.driver0.api");
}

// Wine 8 answers the storage and disk control codes with errors (ERROR_NOT_SUPPORTED, 50; a drive
// mapped to the host's root folder refuses to open, 5) and 0 for the firmware's virtualization
// setting, which it does not know: those values are absent with their reasons. The hypervisor is
// the host's, as the processor tells it through Wine.
TEST(WineAnswers, DiskKindPartitionsAndVirtualization)
{
    Detection::ResultDatabase database;
    RunModuleTest(SYSTEM_TEST_MODULE, SystemPluginIds::OsTest, database);
    RunModuleTest(SYSTEM_TEST_MODULE, SystemPluginIds::CpuTest, database);
    RunModuleTest(SYSTEM_TEST_MODULE, SystemPluginIds::StorageTest, database);
    for (const char* key : {"storage.home.kind", "storage.working.kind", "storage.system.partitions",
                            "cpu.virtualization.usable", "system.container"})
        EXPECT_EQ(Stored(database, key), "(absent)") << key;
    EXPECT_EQ(Stored(database, "unknown.storage.system.partitions"), "IOCTL_DISK_GET_PARTITION_INFO_EX failed, error 50");
    EXPECT_EQ(Stored(database, "unknown.storage.home.kind"),
              "IOCTL_STORAGE_QUERY_PROPERTY (StorageDeviceSeekPenaltyProperty) failed, error 50");
    EXPECT_EQ(Stored(database, "unknown.cpu.virtualization.usable"),
              "IsProcessorFeaturePresent(PF_VIRT_FIRMWARE_ENABLED) answers no under Wine, which does not tell it");
    EXPECT_EQ(Stored(database, "unknown.system.container"), "containers are not told on Windows");
    EXPECT_NE(Stored(database, "system.virtual.machine"), "(absent)");
    EXPECT_NE(Stored(database, "cpu.virtualization.supported"), "(absent)") << "the processor's own answer";
}
