// system.tst built with the nosupport/ measurement set, as on a system it has no measurements
// for: every group says why it stored nothing, and the interpreter shows its requirements
// unjudged instead of judging values that were never measured.
#include "MachineResults.h"
#include "SystemInterpretation.h"
#include "SystemResultKeys.h"
#include "SystemTestRuns.h"
#include "UnknownReason.h"

#include "detectionapi/resultdatabase/internal/ResultDatabase.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(NoSupport, EveryGroupStoresWhyAndTheInterpreterJudgesNothingItCannotSee)
{
    Detection::ResultDatabase database;
    for (const auto run : {SystemTests::RunOsTest, SystemTests::RunCpuTest, SystemTests::RunMemoryTest,
                           SystemTests::RunStorageTest, SystemTests::RunDisplayTest})
        run(&database);

    // One reason per group's leading key, and no value beside it.
    for (const char* key : {SystemKeys::OsFamily, SystemKeys::OsName, SystemKeys::OsKernelRelease,
                            SystemKeys::CpuName, SystemKeys::CpuLogicalCores, SystemKeys::CpuUsableCores,
                            SystemKeys::MemoryTotalMiB, SystemKeys::MemoryUsableMiB, "storage.home.path",
                            SystemKeys::GpuCount, SystemKeys::MonitorCount})
    {
        EXPECT_EQ(database.GetCount("%s", key), 0u) << key;
        ASSERT_EQ(database.GetCount("unknown.%s", key), 1u) << key;
        EXPECT_EQ(database.GetString("unknown.%s", 0, key), SystemKeys::NotSupportedReason) << key;
    }
    EXPECT_EQ(database.GetString("unknown.%s", 0, SystemKeys::CpuArchitecture),
              "the operating system test stored no os.architecture");
    // Only the portable measurement answers: the working directory's file system.
    EXPECT_EQ(database.GetCount(SystemKeys::StoragePathFormat, SystemKeys::StorageWorking), 1u);
    std::istringstream lines(database.Output());
    std::string line;
    while (std::getline(lines, line))
        EXPECT_TRUE(SystemKeys::IsUnknownReasonKey(line) || line.compare(0, 16, "storage.working.") == 0) << line;

    PluginCommon::RecordKeeper keeper;
    std::vector<Information*> requirements, information;
    SystemInterpreter::InterpretSystem(database, SystemInterpreter::Thresholds(), keeper, requirements, information);
    // A reason is no value to show; what the defaults do not require is information.
    EXPECT_EQ(Tags(information),
              (std::vector<std::string>{"PhysicalCoreRequirement", "WorkingDiskSpace", "StorageKindRequirement", "VulkanRequirement",
                                        "FirmwareRequirement", "PartitionStyleRequirement", "SecureBootRequirement",
                                        "TpmRequirement", "VirtualizationRequirement"}));
    EXPECT_EQ(Tags(requirements),
              (std::vector<std::string>{"CoreRequirement", "MemoryRequirement", "DiskSpaceRequirement"}));
    for (const char* tag : {"CoreRequirement", "MemoryRequirement", "VulkanRequirement", "TpmRequirement"})
    {
        Information* record = FindRecord(requirements, tag);
        if (record == nullptr)
            record = FindRecord(information, tag);
        ASSERT_NE(record, nullptr) << tag;
        EXPECT_EQ(record->GetTestResult(), TestNotEvaluated) << tag;
        EXPECT_EQ(record->GetValueString(), "unknown") << tag;
    }
    EXPECT_NE(FindRecord(requirements, "DiskSpaceRequirement")->GetTestResult(), TestNotEvaluated);
}
