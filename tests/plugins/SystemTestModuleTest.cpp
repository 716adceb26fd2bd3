// The built module system.tst, loaded as the library loads it, with its tests run in their
// dependency order into the library's own store.
#include "FixtureTree.h"
#include "FormatKey.h"
#include "LoadedModule.h"
#include "SystemPluginIds.h"
#include "SystemResultKeys.h"

#include "detectionapi/pluginmanager/ITest.h"
#include "detectionapi/pluginmanager/ITestDLL.h"
#include "detectionapi/resultdatabase/internal/ResultDatabase.h"

#include "support/PlatformRules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

// Checks what the module offers first, then runs all its tests into one store, and reads the
// results only after the module has been shut down.
TEST(SystemTestModule, OffersItsTestsAndStoresThisMachine)
{
    LoadedModule module(SYSTEM_TEST_MODULE);
    Detection::ITestDLL* tests = module.Get<Detection::ITestDLL>();
    ASSERT_NE(tests, nullptr);
    EXPECT_EQ(tests->GetAPIVersion(), 110u);
    tests->Initialize();
    ASSERT_EQ(tests->GetDescriptorCount(), 5u);
    // The index equal to the count is the first one out of range and has to give null.
    EXPECT_EQ(tests->GetDescriptor(5), nullptr);

    // Keyed by plugin id, so that the tests can be run below in an order that does not depend on
    // the module's own. Two descriptors with the same id would collapse into one entry and show up
    // as a missing id in the comparison of the sets.
    std::map<unsigned int, Detection::ITestDescriptor*> byId;
    for (unsigned int i = 0; i < 5; ++i)
    {
        Detection::ITestDescriptor* descriptor = tests->GetDescriptor(i);
        ASSERT_NE(descriptor, nullptr);
        EXPECT_STRNE(descriptor->GetName(), "");
        EXPECT_GE(descriptor->GetVersion(), 1);
        byId[descriptor->GetPluginID().GetValue()] = descriptor;
    }
    const std::set<unsigned int> expected = {SystemPluginIds::OsTest, SystemPluginIds::CpuTest,
                                             SystemPluginIds::MemoryTest, SystemPluginIds::StorageTest,
                                             SystemPluginIds::DisplayTest};
    std::set<unsigned int> ids;
    for (const auto& entry : byId)
        ids.insert(entry.first);
    // Has to stop the test on a difference: byId[id] further down would insert a null descriptor
    // for an id that is missing, and then call through it.
    ASSERT_EQ(ids, expected);

    // The processor test needs the architecture; the memory test the control groups the
    // processor test read in the same run.
    const std::map<unsigned int, unsigned int> needs = {{SystemPluginIds::CpuTest, SystemPluginIds::OsTest},
                                                        {SystemPluginIds::MemoryTest, SystemPluginIds::CpuTest}};
    // Tests listed in needs must have exactly that one dependency, and the others none, so a new
    // dependency in the module has to be entered in needs as well.
    for (const auto& [id, descriptor] : byId)
    {
        const auto& dependencies = descriptor->GetPluginDependencies();
        const auto need = needs.find(id);
        if (need != needs.end())
        {
            ASSERT_EQ(dependencies.size(), 1u) << descriptor->GetName();
            EXPECT_EQ(dependencies[0].GetPluginID().GetValue(), need->second) << descriptor->GetName();
            EXPECT_STRNE(dependencies[0].GetDescription(), "");
        }
        else
        {
            EXPECT_TRUE(dependencies.empty()) << descriptor->GetName();
        }
    }

    // Nothing here works out the order from the dependencies; it is written out by hand, with the
    // operating system test before the processor test and that before the memory test. They share
    // one store because a later test reads what an earlier one put there.
    Detection::ResultDatabase database;
    for (const unsigned int id : {SystemPluginIds::OsTest, SystemPluginIds::CpuTest, SystemPluginIds::MemoryTest,
                                  SystemPluginIds::StorageTest, SystemPluginIds::DisplayTest})
    {
        Detection::ITest* test = byId[id]->CreateTest();
        ASSERT_NE(test, nullptr);
        EXPECT_STREQ(test->GetName(), byId[id]->GetName());
        test->Run(&database);
        // The descriptor that created the test also takes it back, before the next test is
        // created.
        byId[id]->ReleaseTest(test);
    }
    tests->ShutDown();

    // Stands before the branch below because the working folder's path is expected from a
    // nosupport build too.
    EXPECT_EQ(database.GetString(SystemKeys::StoragePathFormat, 0, SystemKeys::StorageWorking),
              std::filesystem::current_path().string());
    if (std::string(SYSTEM_MEASUREMENTS) == "nosupport")
    {
        // A module built with the nosupport/ set measures nothing but says so for each group.
        for (const char* key : {SystemKeys::OsFamily, SystemKeys::CpuName, SystemKeys::MemoryTotalMiB, SystemKeys::GpuCount})
        {
            // The key goes in as an argument to "%s" because GetCount takes a format. The same key
            // behind "unknown." must then hold the reason.
            EXPECT_EQ(database.GetCount("%s", key), 0u) << key;
            EXPECT_EQ(database.GetString("unknown.%s", 0, key), "not supported on this system") << key;
        }
        return;
    }
    EXPECT_EQ(database.GetString(SystemKeys::OsFamily, 0), PlatformRules::kOnWindows ? "windows" : "linux");
    EXPECT_EQ(database.GetCount(SystemKeys::OsKernelRelease), 1u);
    EXPECT_EQ(database.GetCount(SystemKeys::CpuArchitecture), 1u) << "the processor test saw the architecture";
    EXPECT_EQ(database.GetCount(SystemKeys::GpuCount), 1u);
    EXPECT_EQ(database.GetCount(SystemKeys::MonitorCount), 1u);
    // Either figure may be absent, so the two are compared only where both were stored.
    if (database.GetCount(SystemKeys::MemoryTotalMiB) > 0 && database.GetCount(SystemKeys::MemoryAvailableMiB) > 0)
    {
        EXPECT_LE(database.GetULong(SystemKeys::MemoryAvailableMiB, 0), database.GetULong(SystemKeys::MemoryTotalMiB, 0));
    }
    // The leading line break ties the match to the start of a line. Without it "cpu." would also
    // be found inside a line such as "unknown.cpu.name", and a group with nothing but reasons
    // would pass.
    for (const std::string& line : {std::string("os."), std::string("cpu."), std::string("storage.")})
        EXPECT_NE(database.Output().find("\n" + line), std::string::npos) << line;
}

#if !defined(_WIN32)
// The built module reads the control groups once per run: the memory test judges by the groups
// the processor test of its run read, even where the process moved in between; a memory test
// of a later run reads them anew.
TEST(SystemTestModule, MemoryTestTakesTheControlGroupsTheProcessorTestRead)
{
    if (std::string(SYSTEM_MEASUREMENTS) == "nosupport")
        GTEST_SKIP() << "the nosupport set reads no control groups";
    FixtureTree tree;
    // A version 1 memory hierarchy with two groups, the process being in /first. The limits are
    // 1073741824 bytes, or 1024 MiB, for /first and 2147483648 bytes, or 2048 MiB, for /second, so
    // the reported limit tells which group was read. The machine's 8388608 kB, or 8192 MiB, lie
    // above both.
    tree.File("proc/self/cgroup", "5:memory:/first\n")
        .File("proc/self/mountinfo", "40 25 0:35 / /sys/fs/cgroup/memory rw - cgroup cgroup rw,memory\n")
        .File("proc/meminfo", "MemTotal: 8388608 kB\n")
        .File("sys/fs/cgroup/memory/first/memory.limit_in_bytes", "1073741824\n")
        .File("sys/fs/cgroup/memory/second/memory.limit_in_bytes", "2147483648\n");
    // Set before the module is loaded, so that loading, initializing and running all see the
    // fixture tree as the system's root.
    ASSERT_EQ(setenv("DETECTIONAPI_SYSROOT", tree.Root().c_str(), 1), 0);
    LoadedModule module(SYSTEM_TEST_MODULE);
    Detection::ITestDLL* tests = module.Get<Detection::ITestDLL>();
    ASSERT_NE(tests, nullptr);
    tests->Initialize();
    // Runs the test with this id on a new instance that is released at once, so what the memory
    // test takes over from the processor test cannot be kept in either instance. An id the module
    // does not offer runs nothing.
    const auto run = [&](unsigned int id, Detection::ResultDatabase& database) {
        for (unsigned int i = 0; i < tests->GetDescriptorCount(); ++i)
            if (tests->GetDescriptor(i)->GetPluginID().GetValue() == id)
            {
                Detection::ITest* test = tests->GetDescriptor(i)->CreateTest();
                test->Run(&database);
                tests->GetDescriptor(i)->ReleaseTest(test);
            }
    };
    // One store stands for one run: the processor and memory tests that share this one belong
    // together, while the memory test given the store named later belongs to another run.
    Detection::ResultDatabase first;
    run(SystemPluginIds::CpuTest, first);
    // Moves the process to /second between the two tests. A memory test that read the file again
    // for this run would report 2048 instead of 1024.
    tree.File("proc/self/cgroup", "5:memory:/second\n");
    run(SystemPluginIds::MemoryTest, first);
    Detection::ResultDatabase later;
    // No processor test has run into this store, so the memory test has to read the groups itself
    // and finds /second.
    run(SystemPluginIds::MemoryTest, later);
    tests->ShutDown();
    // The variable belongs to the whole process, so it is removed before other tests run their
    // modules against the real system.
    unsetenv("DETECTIONAPI_SYSROOT");
    EXPECT_EQ(first.GetString(SystemKeys::MemoryLimitMiB, 0), "1024") << "the groups the processor test read";
    EXPECT_EQ(later.GetString(SystemKeys::MemoryLimitMiB, 0), "2048") << "read anew in a later run";
}
#endif

namespace
{
// The module's tests of these identities run into database, in the module's order.
void RunTests(Detection::ResultDatabase& database, const std::set<unsigned int>& ids)
{
    LoadedModule module(SYSTEM_TEST_MODULE);
    Detection::ITestDLL* tests = module.Get<Detection::ITestDLL>();
    // A failed assertion returns from this helper only. The caller goes on with whatever the store
    // holds and fails on its own checks.
    ASSERT_NE(tests, nullptr);
    tests->Initialize();
    // Follows the order of the module's descriptors, not that of ids. Dependencies are not added,
    // so a caller that wants the processor test also has to name the operating system test it
    // needs.
    for (unsigned int i = 0; i < tests->GetDescriptorCount(); ++i)
    {
        Detection::ITestDescriptor* descriptor = tests->GetDescriptor(i);
        if (ids.count(descriptor->GetPluginID().GetValue()) == 0)
            continue;
        Detection::ITest* test = descriptor->CreateTest();
        test->Run(&database);
        descriptor->ReleaseTest(test);
    }
    tests->ShutDown();
}

// A text key holds one of the choices, or its "unknown.<key>" says why not: never both, never neither.
void ExpectChoiceOrReason(const Detection::ResultDatabase& database, const std::string& key,
                          const std::set<std::string>& choices)
{
    const bool value = database.GetCount("%s", key.c_str()) > 0;
    const bool reason = database.GetCount("unknown.%s", key.c_str()) > 0;
    // On two bools, "not equal" is an exclusive or: it fails when both the value and the reason
    // are there and when both are missing.
    EXPECT_NE(value, reason) << key;
    if (value)
    {
        EXPECT_EQ(choices.count(database.GetString("%s", 0, key.c_str())), 1u) << database.GetString("%s", 0, key.c_str());
    }
    else if (reason)
    {
        // A reason that is present but empty explains nothing and counts as a failure.
        EXPECT_STRNE(database.GetString("unknown.%s", 0, key.c_str()).c_str(), "") << key;
    }
}
}  // namespace

// The install path comes as a request of the run; a folder the installer has still to make is
// measured at its nearest existing parent. Without a request nothing is measured for it.
TEST(SystemTestModule, StorageTestMeasuresTheInstallPathAskedFor)
{
    const std::set<std::string> kinds = {"nvme", "ssd", "hdd", "network", "memory", "virtual"};
    // Two folder levels that this test does not create, so the search for an existing parent has
    // to climb more than one step, up to the temporary directory.
    const std::string requested = (std::filesystem::temp_directory_path() / "detectionapi-not-made" / "game").string();
    Detection::ResultDatabase asked;
    // Has to be in the store before the test runs, since the store is all that Run is given.
    asked.SetString(SystemKeys::RequestInstallPath, requested.c_str());
    RunTests(asked, {SystemPluginIds::StorageTest});
    // The path reported is the one asked for, not the parent at which it was measured, and a
    // nosupport build has to report it too.
    EXPECT_EQ(asked.GetString(SystemKeys::StoragePathFormat, 0, SystemKeys::StorageInstall), requested);
    if (std::string(SYSTEM_MEASUREMENTS) != "nosupport")
    {
        EXPECT_EQ(asked.GetCount(SystemKeys::StorageFreeFormat, SystemKeys::StorageInstall), 1u);
        EXPECT_EQ(asked.GetCount(SystemKeys::StorageTotalFormat, SystemKeys::StorageInstall), 1u);
    }
    // The kind may be unknown for any of the three places, so a reason is accepted in place of a
    // value. The key is built first because the helper expects a finished key, not a format.
    for (const char* which : {SystemKeys::StorageHome, SystemKeys::StorageWorking, SystemKeys::StorageInstall})
        ExpectChoiceOrReason(asked, SystemKeys::FormatKey(SystemKeys::StorageKindFormat, which), kinds);
    ExpectChoiceOrReason(asked, SystemKeys::StoragePartitions, {"gpt", "mbr", "none"});

    Detection::ResultDatabase plain;
    RunTests(plain, {SystemPluginIds::StorageTest});
    // Searched without a leading line break, so that a line beginning "unknown.storage.install."
    // would fail the check as well: without a request not even a reason may be written.
    EXPECT_EQ(plain.Output().find("storage.install."), std::string::npos) << plain.Output();
}

// Virtual machine, container and hardware virtualization: a value or why not, on every system.
TEST(SystemTestModule, OsAndProcessorTestsTellVirtualization)
{
    Detection::ResultDatabase database;
    // The operating system test runs along because the processor test depends on it.
    RunTests(database, {SystemPluginIds::OsTest, SystemPluginIds::CpuTest});
    ExpectChoiceOrReason(database, SystemKeys::SystemVirtualMachine,
                         {"kvm", "qemu", "vmware", "hyperv", "xen", "virtualbox", "parallels", "bhyve", "other", "none"});
    ExpectChoiceOrReason(database, SystemKeys::SystemContainer,
                         {"docker", "podman", "lxc", "systemd-nspawn", "wsl", "other", "none"});
    // Only the presence of a value or a reason is checked for these two keys, not which value it
    // is.
    for (const char* key : {SystemKeys::CpuVirtualizationSupported, SystemKeys::CpuVirtualizationUsable})
        EXPECT_NE(database.GetCount("%s", key) > 0, database.GetCount("unknown.%s", key) > 0) << key;
}
