// benchmark.tst on Windows: the workload's known result, the cache size the system tells, and a
// scratch file written and read unbuffered that is gone when its handle closes.
#include "BenchmarkTestRuns.h"
#include "CacheSize.h"
#include "StorageSpeed.h"
#include "Workloads.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>

using namespace BenchmarkTests;

TEST(BenchmarkWindows, WorkloadGivesItsKnownResult)
{
    EXPECT_EQ(RunWorkUnit(), WorkUnitResult);
    const std::optional<double> score = CpuScoreRound(2, std::chrono::milliseconds(50));
    ASSERT_TRUE(score.has_value());
    EXPECT_GT(*score, 0.0);
}

TEST(BenchmarkWindows, LastLevelCacheIsWhatTheSystemTells)
{
    // Every x86 processor of this century has a cache of at least 256 KiB, and none of 4 GiB.
    const std::uint64_t bytes = LastLevelCacheBytes();
    EXPECT_GE(bytes, 256u * 1024);
    EXPECT_LT(bytes, 4ull * 1024 * 1024 * 1024);
}

TEST(BenchmarkWindows, ScratchFileIsReadUnbufferedAndGoneAfterwards)
{
    TemporaryDirectory folder;
    const StorageSpeed speed = MeasureStorageSpeed(folder.Path().string(), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << "FILE_FLAG_DELETE_ON_CLOSE left the file";
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr)
    {
        // Written, then refused: Wine would answer from the page cache.
        EXPECT_FALSE(speed.read.rounds || speed.iops.rounds);
        EXPECT_EQ(speed.read.reason, "under Wine, FILE_FLAG_NO_BUFFERING reads from the page cache: no disk figure");
        return;
    }
    ASSERT_TRUE(speed.read.rounds.has_value()) << speed.read.reason;
    ASSERT_TRUE(speed.iops.rounds.has_value()) << speed.iops.reason;
    EXPECT_GT(speed.read.rounds->best, 0.0);
    EXPECT_GT(speed.iops.rounds->best, 0.0);

    const StorageSpeed absent = MeasureStorageSpeed((folder.Path() / "absent").string(), std::nullopt);
    EXPECT_EQ(absent.read.reason.rfind("skipped: cannot write in ", 0), 0u) << absent.read.reason;
}
