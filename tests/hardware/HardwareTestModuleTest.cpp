// The built module hardware.tst, loaded as the library loads it, its tests run into the
// library's own store.
#include "HardwareResultKeys.h"
#include "ModuleTests.h"
#include "ScopedVariable.h"
#include "SystemPluginIds.h"
#include "plugins/FixtureTree.h"
#include "plugins/LoadedModule.h"

#include "detectionapi/pluginmanager/ITest.h"
#include "detectionapi/pluginmanager/ITestDLL.h"
#include "detectionapi/resultdatabase/internal/ResultDatabase.h"

#include <gtest/gtest.h>

#include <chrono>
#if !defined(_WIN32)
#include <dlfcn.h>
#endif
#include <map>
#include <memory>


// Runs the tests of the built module through its ITestDLL interface and compares what they store
// in a ResultDatabase with the values, or the stored reasons for a missing value, that a prepared
// machine should give. The machine is a FixtureTree of sysfs-like files plus environment
// variables, both of which must be in place before a test runs. The DeepProbe cases share a
// fixture that runs the display adapter test and then the graphics device test into one database,
// since the second completes what the first stored. The other cases use one module test, or only
// its descriptors, on their own.
TEST(HardwareTestModule, OffersItsTestsWithTheirDependencies)
{
    LoadedModule module(HARDWARE_TEST_MODULE);
    Detection::ITestDLL* tests = module.Get<Detection::ITestDLL>();
    ASSERT_NE(tests, nullptr);
    EXPECT_EQ(tests->GetAPIVersion(), 110u);
    tests->Initialize();
    std::map<unsigned int, std::vector<unsigned int>> dependencies;
    for (unsigned int i = 0; i < tests->GetDescriptorCount(); ++i)
    {
        Detection::ITestDescriptor* descriptor = tests->GetDescriptor(i);
        ASSERT_NE(descriptor, nullptr);
        EXPECT_STRNE(descriptor->GetName(), "");
        // operator[] creates the entry even when the descriptor names no dependency. The at()
        // calls below can therefore tell an offered test with an empty list from a test that is
        // not offered, for which at() throws and the case fails.
        auto& needed = dependencies[descriptor->GetPluginID().GetValue()];
        for (const Detection::PluginDependency& dependency : descriptor->GetPluginDependencies())
        {
            EXPECT_STRNE(dependency.GetDescription(), "");
            needed.push_back(dependency.GetPluginID().GetValue());
        }
    }
    // The count itself is the first index out of range, and it has to give null rather than a
    // descriptor.
    EXPECT_EQ(tests->GetDescriptor(tests->GetDescriptorCount()), nullptr);
    EXPECT_EQ(dependencies.at(SystemPluginIds::FirmwareTest), std::vector<unsigned int>{});
    EXPECT_EQ(dependencies.at(SystemPluginIds::GraphicsApiTest), std::vector<unsigned int>{});
    EXPECT_EQ(dependencies.at(SystemPluginIds::GraphicsDeviceTest), std::vector<unsigned int>{SystemPluginIds::DisplayTest})
        << "the deep probe completes the display adapters";
    tests->ShutDown();
}

#if !defined(_WIN32)
// The tree holds an ACPI table but nothing for EFI, and the expected type is "bios". A value that
// cannot be known has a count of 0 and its reason under "unknown." plus the key. An absent TPM is
// a known answer, so it is stored as false, and only its version is unknown.
TEST(HardwareTestModule, FirmwareTestReadsBelowTheSystemRootAndSaysWhatIsUnknown)
{
    FixtureTree bios;
    bios.File("sys/firmware/acpi/tables/DSDT", "");
    ScopedVariable root("DETECTIONAPI_SYSROOT", bios.Root());

    LoadedModule module(HARDWARE_TEST_MODULE);
    Detection::ITestDLL* tests = module.Get<Detection::ITestDLL>();
    ASSERT_NE(tests, nullptr);
    Detection::ResultDatabase database;
    RunModuleTest(*tests, SystemPluginIds::FirmwareTest, database);
    EXPECT_EQ(database.GetString(HardwareKeys::FirmwareType, 0), "bios");
    EXPECT_EQ(database.GetCount(HardwareKeys::FirmwareSecureBoot), 0u);
    EXPECT_EQ(database.GetString("unknown.firmware.secureboot", 0), "a BIOS machine has no Secure Boot");
    EXPECT_EQ(database.GetBool(HardwareKeys::TpmPresent, 0), false);
    EXPECT_EQ(database.GetCount(HardwareKeys::TpmVersion), 0u);
    EXPECT_EQ(database.GetString("unknown.tpm.version", 0), "no TPM device");
}

// The deep probe through the shipped probe program, which finds the fake vendor libraries on
// its search path: an NVIDIA card (the fake management library knows it) and an Intel discrete
// card (the fake Vulkan loader knows it).
class DeepProbe : public ::testing::Test
{
protected:
    // Both plan variables start out unset, so a plan left in the caller's environment cannot
    // change the fakes' answers. The short timeout keeps the hanging cases quick.
    DeepProbe()
        : m_deep("DETECTIONAPI_GRAPHICS_PROBE", std::string("deep")),
          m_timeout("DETECTIONAPI_GRAPHICS_PROBE_TIMEOUT_MS", std::string("500")),
          m_root("DETECTIONAPI_SYSROOT", m_tree.Root()),
          m_nvmlPlan("FAKE_NVML_PLAN", std::nullopt),
          m_vulkanPlan("FAKE_VULKAN_PLAN", std::nullopt)
    {
        // The recorded machine: an NVIDIA card and an Intel discrete card, as sysfs lists them.
        m_tree.File("sys/class/drm/card0/device/vendor", "0x10de\n")
            .File("sys/class/drm/card0/device/device", "0x2684\n")
            .File("sys/class/drm/card0/device/uevent", "DRIVER=nvidia\nPCI_SLOT_NAME=0000:01:00.0\n")
            .File("sys/class/drm/card1/device/vendor", "0x8086\n")
            .File("sys/class/drm/card1/device/device", "0x56a0\n")
            .File("sys/class/drm/card1/device/uevent", "DRIVER=i915\nPCI_SLOT_NAME=0000:04:00.0\n")
            .File("sys/bus/pci/devices/0000:01:00.0/power/runtime_status", "active\n");
        SearchPath(FAKE_NVML_DIRECTORY);
    }

    // Only the management library's directory varies. The fake Vulkan loader's directory is on the
    // path in each case.
    void SearchPath(const std::string& nvmlDirectory)
    {
        // Without this reset, make_unique would build the new ScopedVariable while the old one
        // still lived, and the old one's destructor would then act on LD_LIBRARY_PATH after the
        // new path had been set.
        m_path.reset();
        m_path = std::make_unique<ScopedVariable>("LD_LIBRARY_PATH", nvmlDirectory + ":" + FAKE_VULKAN_DIRECTORY);
    }

    // The display adapter test on the recorded machine, then the deep probe.
    Detection::ResultDatabase Probe()
    {
        // Each call starts from an empty database, so no request for the deep probe and no earlier
        // result carries over.
        Detection::ResultDatabase database;
        // RunModuleTest does not resolve dependencies, so the display test has to be run by hand
        // first. The absent gpu0 memory checked below shows that a later figure comes from the
        // deep probe.
        RunModuleTest(SYSTEM_TEST_MODULE, SystemPluginIds::DisplayTest, database);
        EXPECT_EQ(Stored(database, "gpu.count"), "2");
        EXPECT_EQ(Stored(database, "gpu0.memory.mib"), "(absent)") << "the system test knows no NVIDIA memory";
        RunModuleTest(HARDWARE_TEST_MODULE, SystemPluginIds::GraphicsDeviceTest, database);
        return database;
    }

    // The latest value: where the system test left a reason, the probe's follows it.
    static std::string Stored(const Detection::ResultDatabase& database, const char* key)
    {
        // The count is unsigned, so zero must be handled before subtracting 1. With two stored
        // values the index is 1, the later one.
        const std::uint32_t count = database.GetCount("%s", key);
        return count == 0 ? "(absent)" : database.GetString("%s", count - 1, key);
    }

    // Declared first because members are built in declaration order and m_root needs the tree's
    // root.
    FixtureTree m_tree;
    ScopedVariable m_deep;
    ScopedVariable m_timeout;
    ScopedVariable m_root;
    ScopedVariable m_nvmlPlan;
    ScopedVariable m_vulkanPlan;
    // Held by pointer because a case may replace the path while it runs; the variables above stay
    // fixed for the fixture's lifetime.
    std::unique_ptr<ScopedVariable> m_path;
};

TEST_F(DeepProbe, MemoryOfEveryAdapterAndTheirVulkanDevices)
{
    const Detection::ResultDatabase database = Probe();
    EXPECT_EQ(Stored(database, "gpu0.memory.mib"), "12288") << "the management library's figure for 0000:01:00.0";
    EXPECT_EQ(Stored(database, "gpu1.memory.mib"), "16384") << "the Intel card's device-local Vulkan heap";
    EXPECT_EQ(Stored(database, "gpu1.vulkan.version"), "1.3.277");
    EXPECT_EQ(Stored(database, "unknown.gpu0.vulkan.version"), "no Vulkan device has this adapter's ids");
    // This is not the number of adapters: the two devices are the Intel card and a cpu device, and
    // the NVIDIA card has none.
    EXPECT_EQ(Stored(database, "vulkan.device.count"), "2");
    EXPECT_EQ(Stored(database, "vulkan1.type"), "cpu");
    EXPECT_EQ(Stored(database, "vulkan.version"), "1.3.250") << "the loader's instance version, asked by the helper";
}

// Each row spoils or alters one source and checks all three results, so a failure that spreads to
// the other source shows up.
TEST_F(DeepProbe, SourcesThatDoNotAnswerLeaveTheirReason)
{
    struct Row
    {
        const char* nvmlPlan;
        const char* vulkanPlan;
        bool nvmlDirectory;  // false: the fake library without entry points
        const char* gpu0Memory;
        const char* vulkanCount;
        const char* vulkanVersion;
    };
    // The 500 here is the timeout set in the fixture's constructor, and the two must change
    // together.
    const char* late = "unknown: the graphics probe did not answer within 500 ms";
    const Row rows[] = {
        {"init-fails", "", true, "unknown: nvmlInit_v2 failed: Driver Not Loaded", "2", "1.3.250"},
        {"", "", false, "unknown: libnvidia-ml.so.1 lacks an entry point (nvmlInit_v2, nvmlDeviceGetMemoryInfo, ...)", "2",
         "1.3.250"},
        {"", "fail", true, "12288", "unknown: vkCreateInstance failed with -3",
         "unknown: vkEnumerateInstanceVersion failed with -3"},
        // A hanging call is killed at the deadline; what was answered before it stays.
        {"", "hang", true, "12288", late, "1.3.250"},
        // Each probe has its own run and deadline: a hung management library keeps Vulkan's answer.
        {"hang", "", true, late, "2", "1.3.250"},
        // What a loader prints is not read as the answer.
        {"", "chatty", true, "12288", "2", "1.3.250"},
        {"", "crash", true, "12288", "unknown: the graphics probe was killed by SIGSEGV", "1.3.250"},
        {"", "many", true, "12288", "unknown: the Vulkan loader lists 65 devices, more than 64", "1.3.250"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.nvmlPlan) + "/" + row.vulkanPlan);
        ScopedVariable nvmlPlan("FAKE_NVML_PLAN", std::string(row.nvmlPlan));
        ScopedVariable vulkanPlan("FAKE_VULKAN_PLAN", std::string(row.vulkanPlan));
        // m_path outlives the loop body, so the path is set for each row. Otherwise the directory
        // without entry points would stay in force for the rows after it.
        SearchPath(row.nvmlDirectory ? FAKE_NVML_DIRECTORY : FAKE_NVML_WITHOUT_ENTRY_DIRECTORY);
        const auto start = std::chrono::steady_clock::now();
        const Detection::ResultDatabase database = Probe();
        // The limit is far above the 500 ms deadlines because the time also covers loading both
        // modules and the display test.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << "a hang does not hold the run";
        // Folds a value and its reason into one string to compare. With the "hang" Vulkan plan,
        // vulkan.device.count is absent, so the text under unknown.vulkan.device.count is returned
        // after "unknown: ". If both are missing the result is "unknown: (absent)", which matches
        // no row.
        const auto valueOrWhy = [&](const char* key) {
            const std::string value = Stored(database, key);
            return value != "(absent)" ? value : "unknown: " + Stored(database, (std::string("unknown.") + key).c_str());
        };
        EXPECT_EQ(valueOrWhy("gpu0.memory.mib"), row.gpu0Memory);
        EXPECT_EQ(valueOrWhy("vulkan.device.count"), row.vulkanCount);
        EXPECT_EQ(valueOrWhy("vulkan.version"), row.vulkanVersion);
    }
}

TEST_F(DeepProbe, NeverWakesASuspendedNvidiaDeviceAndRunsOnlyWhenAskedFor)
{
    // Replaces the "active" written by the fixture's constructor, and must come before Probe()
    // reads the tree.
    m_tree.File("sys/bus/pci/devices/0000:01:00.0/power/runtime_status", "suspended\n");
    // A management library that would hang: asking it at all would show as a timeout.
    ScopedVariable nvmlPlan("FAKE_NVML_PLAN", std::string("hang"));
    const Detection::ResultDatabase suspended = Probe();
    EXPECT_EQ(Stored(suspended, "gpu0.memory.mib"), "(absent)");
    EXPECT_EQ(Stored(suspended, "unknown.gpu0.memory.mib"),
              "an NVIDIA device is suspended: asking the management library would wake it");
    EXPECT_EQ(Stored(suspended, "gpu1.memory.mib"), "16384") << "the Vulkan probe still runs";

    // Hides the fixture's "deep" for the second run. The new database holds no request either, so
    // nothing asks for the probe.
    ScopedVariable shallow("DETECTIONAPI_GRAPHICS_PROBE", std::nullopt);
    const Detection::ResultDatabase notAsked = Probe();
    EXPECT_EQ(Stored(notAsked, "vulkan.device.count"), "(absent)");
    EXPECT_EQ(Stored(notAsked, "unknown.vulkan.device.count"),
              "the deep graphics probe was not asked for (no requirement sets a Vulkan or Direct3D level; "
              "DETECTIONAPI_GRAPHICS_PROBE=deep forces it)");
    EXPECT_EQ(Stored(notAsked, "gpu0.memory.mib"), "(absent)");
    // Two absent keys would also compare equal, but the check above has already pinned the second
    // one to its exact text.
    EXPECT_EQ(Stored(notAsked, "unknown.vulkan.version"), Stored(notAsked, "unknown.vulkan.device.count"))
        << "the instance version is the deep probe's too";
}

TEST(HardwareTestModule, GraphicsApiTestReadsDriverManifestsAndLoadsNoLoader)
{
    FixtureTree tree;
    tree.File("usr/share/vulkan/icd.d/lvp_icd.x86_64.json",
              R"({"file_format_version": "1.0.0", "ICD": {"library_path": "/usr/lib/libvulkan_lvp.so", "api_version": "1.1.230"}})");
    ScopedVariable root("DETECTIONAPI_SYSROOT", tree.Root());
    // These variables can redirect or extend the search for driver manifests. They are unset so
    // that the host's settings do not add to the single manifest in the tree.
    ScopedVariable files("VK_DRIVER_FILES", std::nullopt);
    ScopedVariable names("VK_ICD_FILENAMES", std::nullopt);
    ScopedVariable added("VK_ADD_DRIVER_FILES", std::nullopt);
    ScopedVariable data("XDG_DATA_DIRS", std::nullopt);
    Detection::ResultDatabase database;
    RunModuleTest(HARDWARE_TEST_MODULE, SystemPluginIds::GraphicsApiTest, database);
    EXPECT_EQ(database.GetString("vulkan.driver.count", 0), "1");
    EXPECT_EQ(database.GetString("vulkan.driver0.api", 0), "1.1.230");
    // Only the file name of library_path is stored: /usr/lib/libvulkan_lvp.so becomes
    // libvulkan_lvp.so.
    EXPECT_EQ(database.GetString("vulkan.driver0.library", 0), "libvulkan_lvp.so");
    EXPECT_EQ(database.GetString("vulkan.driver0.found", 0), "false") << "the tree holds no library";
    EXPECT_EQ(database.GetCount("vulkan.version"), 0u) << "the instance version is the deep probe's";
    // RTLD_NOLOAD returns a handle only if the library is already in the process, so the check
    // does not itself load what it looks for.
    void* loader = dlopen("libvulkan.so.1", RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(loader, nullptr) << "no Vulkan loader in the detection's process";
    // A handle obtained this way still counts as a reference and has to be given back.
    if (loader != nullptr)
        dlclose(loader);
}
#endif
