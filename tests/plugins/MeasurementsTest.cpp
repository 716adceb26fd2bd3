// The measurements on the machine the suite runs on: values differ from machine to machine, so
// these check that what is measured is consistent, and that what cannot be measured is left out.
#include "CpuInfo.h"
#include "DisplayInfo.h"
#include "MemoryInfo.h"
#include "OsInfo.h"
#include "StorageInfo.h"
#include "linux/KernelVersion.h"
#include "linux/LinuxReaders.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <tuple>

using namespace SystemTests;

// Both sizes must be known before they are compared: reading an empty optional is undefined, so
// the two assertions end the test early.
TEST(Measurements, StorageOfAnExistingAndAMissingDirectory)
{
    TemporaryDirectory directory;
    const StorageInfo info = MeasureStorage(directory.Path().string());
    EXPECT_EQ(info.path, directory.Path().string());
    ASSERT_TRUE(info.totalMiB.has_value());
    ASSERT_TRUE(info.freeMiB.has_value());
    EXPECT_GT(*info.totalMiB, 0u);
    EXPECT_LE(*info.freeMiB, *info.totalMiB);

    // Neither level is ever created, so a measurement that fell back to the nearest existing
    // parent would report sizes here and fail.
    const StorageInfo missing = MeasureStorage((directory.Path() / "gone" / "deeper").string());
    EXPECT_FALSE(missing.totalMiB || missing.freeMiB);
}

TEST(Measurements, HomeDirectoryFromTheEnvironmentOrTheUserDatabase)
{
    const char* saved = getenv("HOME");
    // A copy is kept because the setenv and unsetenv calls below may invalidate the pointer getenv
    // returned.
    const std::string original = saved != nullptr ? saved : "";

    setenv("HOME", "/somewhere/else", 1);
    EXPECT_EQ(HomeDirectory(), "/somewhere/else");
    unsetenv("HOME");
    // Without HOME the answer may be absent, as a user id need not have an entry in the database,
    // but it must not be an empty path.
    const std::optional<std::string> fromDatabase = HomeDirectory();
    if (fromDatabase)
    {
        EXPECT_FALSE(fromDatabase->empty());
    }

    // Later tests in this process see the same environment. If HOME was not set at the start, the
    // unsetenv above has already restored that.
    if (saved != nullptr)
        setenv("HOME", original.c_str(), 1);
}

// The live run asks uname instead of opening proc/sys/kernel: both must name the same kernel.
TEST(Measurements, TheLiveKernelIsNamedAsItsFilesNameIt)
{
    const OsInfo live = MeasureOs();
    const OsInfo files = SystemTests::Linux::ReadOs("");
    for (const auto& [field, measured, read] :
         {std::tuple{"name", live.kernelName, files.kernelName}, std::tuple{"release", live.kernelRelease, files.kernelRelease},
          std::tuple{"architecture", live.architecture, files.architecture}})
    {
        // The live side must name all three, while a file may be absent, so only a value that was
        // read is compared.
        ASSERT_TRUE(measured.has_value()) << field;
        if (read)
        {
            EXPECT_EQ(*measured, *read) << field;
        }
    }
    EXPECT_EQ(live.versionMajor, files.versionMajor);
    EXPECT_EQ(live.versionMinor, files.versionMinor);
    EXPECT_EQ(live.name, files.name);
    EXPECT_EQ(live.distributionId, files.distributionId);
}

TEST(Measurements, ThisMachineIsDescribedConsistently)
{
    const OsInfo os = MeasureOs();
    EXPECT_EQ(os.family, "linux");
    ASSERT_TRUE(os.kernelRelease.has_value()) << "uname always names the release";
    ASSERT_TRUE(os.architecture.has_value());
    // The release is parsed again here, so the stored version numbers must agree with the release
    // text beside them.
    const auto version = SystemTests::Linux::ParseKernelVersion(*os.kernelRelease);
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(os.versionMajor, version->major);
    EXPECT_EQ(os.versionMinor, version->minor);

    const CpuInfo cpu = MeasureCpu();
    // Either count may be unknown on some machines. Where both are known, a core runs at least one
    // logical processor and a package holds at least one core.
    if (cpu.logicalCores && cpu.physicalCores)
    {
        EXPECT_LE(*cpu.physicalCores, *cpu.logicalCores);
    }
    if (cpu.packages && cpu.physicalCores)
    {
        EXPECT_LE(*cpu.packages, *cpu.physicalCores);
    }

    const MemoryInfo memory = MeasureMemory();
    if (memory.totalMiB && memory.availableMiB)
    {
        EXPECT_LE(*memory.availableMiB, *memory.totalMiB);
    }
    if (memory.swapTotalMiB && memory.swapFreeMiB)
    {
        EXPECT_LE(*memory.swapFreeMiB, *memory.swapTotalMiB);
    }

    const DisplayInfo displays = MeasureDisplays();
    for (const Monitor& monitor : displays.monitors)
    {
        // The adapter is an index into displays.adapters, so it must be below the size. A monitor
        // listed with no adapters at all fails here.
        ASSERT_TRUE(monitor.adapter.has_value());
        EXPECT_LT(*monitor.adapter, displays.adapters.size());
    }
}
