// The built module hardware.tst, loaded as the library loads it, its tests run into the
// library's own store.
#include "HardwareResultKeys.h"
#include "ScopedVariable.h"
#include "SystemPluginIds.h"
#include "plugins/FixtureTree.h"
#include "plugins/LoadedModule.h"

#include "detectionapi/pluginmanager/ITest.h"
#include "detectionapi/pluginmanager/ITestDLL.h"
#include "detectionapi/resultdatabase/internal/ResultDatabase.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// Runs the module's test id into database.
void RunTest(Detection::ITestDLL& tests, unsigned int id, Detection::IResultDatabase& database)
{
    for (unsigned int i = 0; i < tests.GetDescriptorCount(); ++i)
    {
        Detection::ITestDescriptor* descriptor = tests.GetDescriptor(i);
        if (descriptor->GetPluginID().GetValue() != id)
            continue;
        Detection::ITest* test = descriptor->CreateTest();
        test->Run(&database);
        descriptor->ReleaseTest(test);
        return;
    }
    FAIL() << "no test " << id;
}
}  // namespace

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
        auto& needed = dependencies[descriptor->GetPluginID().GetValue()];
        for (const Detection::PluginDependency& dependency : descriptor->GetPluginDependencies())
        {
            EXPECT_STRNE(dependency.GetDescription(), "");
            needed.push_back(dependency.GetPluginID().GetValue());
        }
    }
    EXPECT_EQ(tests->GetDescriptor(tests->GetDescriptorCount()), nullptr);
    EXPECT_EQ(dependencies.at(SystemPluginIds::FirmwareTest), std::vector<unsigned int>{});
    EXPECT_EQ(dependencies.at(SystemPluginIds::GraphicsApiTest), std::vector<unsigned int>{});
    tests->ShutDown();
}

#if !defined(_WIN32)
TEST(HardwareTestModule, FirmwareTestReadsBelowTheSystemRootAndSaysWhatIsUnknown)
{
    FixtureTree bios;
    bios.File("sys/firmware/acpi/tables/DSDT", "");
    ScopedVariable root("DETECTIONAPI_SYSROOT", bios.Root());

    LoadedModule module(HARDWARE_TEST_MODULE);
    Detection::ITestDLL* tests = module.Get<Detection::ITestDLL>();
    ASSERT_NE(tests, nullptr);
    Detection::ResultDatabase database;
    RunTest(*tests, SystemPluginIds::FirmwareTest, database);
    EXPECT_EQ(database.GetString(HardwareKeys::FirmwareType, 0), "bios");
    EXPECT_EQ(database.GetCount(HardwareKeys::FirmwareSecureBoot), 0u);
    EXPECT_EQ(database.GetString("unknown.firmware.secureboot", 0), "a BIOS machine has no Secure Boot");
    EXPECT_EQ(database.GetBool(HardwareKeys::TpmPresent, 0), false);
    EXPECT_EQ(database.GetCount(HardwareKeys::TpmVersion), 0u);
    EXPECT_EQ(database.GetString("unknown.tpm.version", 0), "no TPM device");
}
#endif
