// benchmark.tst: its workloads give their known result, its rounds keep the best and the
// spread, nothing is measured unless asked, and the storage figures come from a scratch file
// that leaves nothing behind and is never read from the page cache.
#include "BenchmarkTestRuns.h"
#include "CacheSize.h"
#include "FixtureTree.h"
#include "StorageSpeed.h"
#include "Workloads.h"

#include "detectionapi/resultdatabase/internal/ResultDatabase.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <stdlib.h>
#include <sys/vfs.h>

#include <algorithm>
#include <filesystem>

using namespace BenchmarkTests;

namespace
{
constexpr long TmpfsMagic = 0x01021994;

std::size_t FilesIn(const std::filesystem::path& folder)
{
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                  std::filesystem::directory_iterator()));
}
}  // namespace

TEST(BenchmarkWorkload, GivesItsKnownResultEveryTime)
{
    EXPECT_EQ(RunWorkUnit(), WorkUnitResult);
    EXPECT_EQ(RunWorkUnit(), WorkUnitResult);
}

TEST(BenchmarkWorkload, ScoresAreRatesOfCorrectUnits)
{
    const std::optional<double> single = CpuScoreRound(1, std::chrono::milliseconds(50));
    ASSERT_TRUE(single.has_value());
    // At least one unit in a bit over 50 ms, and no machine does a million units a second.
    EXPECT_GT(*single, 0.0);
    EXPECT_LT(*single, 1e6 * ScoreScale);
    const std::optional<double> copy = MemoryCopyRound(8 * 1024 * 1024, std::chrono::milliseconds(50));
    ASSERT_TRUE(copy.has_value());
    EXPECT_GT(*copy, 8.0);  // one 8 MiB copy at least, in well under a second
}

TEST(BenchmarkRounds, KeepTheBestAndTheSpreadOrStopAtTheFirstFailure)
{
    const double rates[] = {900, 1000, 970};
    int call = 0;
    const Figure figure = MeasureRounds(3, [&](std::string&) { return std::optional<double>(rates[call++]); });
    ASSERT_TRUE(figure.rounds.has_value());
    EXPECT_EQ(figure.rounds->best, 1000);
    EXPECT_EQ(figure.rounds->worst, 900);
    EXPECT_EQ(figure.rounds->SpreadPercent(), 10u);

    call = 0;
    const Figure failed = MeasureRounds(3, [&](std::string& reason) -> std::optional<double> {
        if (++call == 2)
        {
            reason = "broken";
            return std::nullopt;
        }
        return 5.0;
    });
    EXPECT_FALSE(failed.rounds.has_value());
    EXPECT_EQ(failed.reason, "broken");
    EXPECT_EQ(call, 2);
}

TEST(BenchmarkRounds, SpreadIsRoundedUp)
{
    struct Row
    {
        double best, worst;
        unsigned int percent;
    };
    const Row rows[] = {{1000, 1000, 0}, {1000, 999, 1}, {1840, 1785, 3}, {100, 50, 50}, {0, 0, 0}};
    for (const Row& row : rows)
    {
        Rounds rounds;
        rounds.best = row.best;
        rounds.worst = row.worst;
        EXPECT_EQ(rounds.SpreadPercent(), row.percent) << row.best << " " << row.worst;
    }
}

TEST(BenchmarkMemory, CopyBuffersAreSeveralTimesTheCache)
{
    constexpr std::uint64_t MiB = 1024 * 1024;
    struct Row
    {
        std::uint64_t cache;
        std::uint64_t bytes;
    };
    const Row rows[] = {{0, 64 * MiB}, {8 * MiB, 64 * MiB}, {32 * MiB, 128 * MiB}, {1024 * MiB, 1024 * MiB}};
    for (const Row& row : rows)
        EXPECT_EQ(CopyBufferBytes(row.cache), row.bytes) << row.cache;
}

TEST(BenchmarkMemory, LastLevelCacheIsTheHighestLevelOfCpu0)
{
    FixtureTree tree;
    const std::string cache = "sys/devices/system/cpu/cpu0/cache/";
    tree.File(cache + "index0/level", "1\n").File(cache + "index0/size", "32K\n");
    tree.File(cache + "index2/level", "2\n").File(cache + "index2/size", "512K\n");
    tree.File(cache + "index3/level", "3\n").File(cache + "index3/size", "32768K\n");
    tree.File(cache + "index4/level", "3\n").File(cache + "index4/size", "garbage\n");
    setenv("DETECTIONAPI_SYSROOT", tree.Root().c_str(), 1);
    EXPECT_EQ(LastLevelCacheBytes(), 32ull * 1024 * 1024);
    FixtureTree empty;
    setenv("DETECTIONAPI_SYSROOT", empty.Root().c_str(), 1);
    EXPECT_EQ(LastLevelCacheBytes(), 0u);
    unsetenv("DETECTIONAPI_SYSROOT");
}

TEST(BenchmarkTests, MeasureNothingUnlessAsked)
{
    Detection::ResultDatabase database;
    database.SetULong("%s", 4, "cpu.cores.usable");
    database.SetString("%s", "/nonexistent", "storage.home.path");
    RunCpuScoreTest(&database);
    RunMemoryBandwidthTest(&database);
    RunStorageSpeedTest(&database);
    for (const char* key : {"cpu.score.single", "cpu.score.version", "memory.bandwidth.mibs",
                            "storage.install.read.mibs", "unknown.storage.install.read.mibs"})
        EXPECT_EQ(database.GetCount("%s", key), 0u) << key;
}

TEST(BenchmarkTests, StoreEachFigureWithItsSpreadAndTimeOrItsReason)
{
    Detection::ResultDatabase database;
    Figure figure;
    figure.rounds = Rounds{1840.4, 1785, std::chrono::milliseconds(612)};
    StoreFigure(database, "cpu.score.single", figure);
    EXPECT_EQ(database.GetULong("%s", 0, "cpu.score.single"), 1840u);
    EXPECT_EQ(database.GetULong("%s", 0, "cpu.score.single.spread"), 4u);
    EXPECT_EQ(database.GetULong("%s", 0, "cpu.score.single.ms"), 612u);

    Figure missing;
    missing.reason = "cannot allocate";
    StoreFigure(database, "memory.bandwidth.mibs", missing);
    EXPECT_EQ(database.GetCount("%s", "memory.bandwidth.mibs"), 0u);
    EXPECT_EQ(database.GetString("%s", 0, "unknown.memory.bandwidth.mibs"), "cannot allocate");
}

TEST(BenchmarkTests, AskedProcessorScoreStoresBothScoresAndTheVersion)
{
    Detection::ResultDatabase database;
    database.SetString("%s", "1", "request.cpu.score");
    database.SetULong("%s", 2, "cpu.cores.usable");
    RunCpuScoreTest(&database);
    EXPECT_EQ(database.GetULong("%s", 0, "cpu.score.version"), ScoreVersion);
    for (const char* key : {"cpu.score.single", "cpu.score.multi"})
    {
        ASSERT_EQ(database.GetCount("%s", key), 1u) << key;
        EXPECT_GT(database.GetULong("%s", 0, key), 0u) << key;
        // Three rounds of about 200 ms each.
        EXPECT_GE(database.GetULong("%s.ms", 0, key), 600u) << key;
    }
}

TEST(BenchmarkStorage, SkippedWhereTheFileDoesNotFitOrTheFolderCannotBeWritten)
{
    TemporaryDirectory folder;
    const StorageSpeed small = MeasureStorageSpeed(folder.Path().string(), 511);
    EXPECT_FALSE(small.read.rounds || small.iops.rounds);
    EXPECT_EQ(small.read.reason, "skipped: 511 MiB free in " + folder.Path().string() +
                                     ", less than twice the 256 MiB scratch file");
    EXPECT_EQ(FilesIn(folder.Path()), 0u);

    const StorageSpeed absent = MeasureStorageSpeed((folder.Path() / "absent").string(), std::nullopt);
    EXPECT_FALSE(absent.read.rounds || absent.iops.rounds);
    EXPECT_EQ(absent.iops.reason.rfind("skipped: cannot write in ", 0), 0u) << absent.iops.reason;
}

// Reads of a file system in memory never reach a disk, whatever the kernel allows (newer ones
// take O_DIRECT on tmpfs): no figure, never a memory speed passed off as the disk's.
TEST(BenchmarkStorage, NoFigureWhereReadsCannotReachADisk)
{
    struct statfs info = {};
    if (statfs("/dev/shm", &info) != 0 || info.f_type != TmpfsMagic)
        GTEST_SKIP() << "no tmpfs at /dev/shm";
    const StorageSpeed speed = MeasureStorageSpeed("/dev/shm", std::nullopt);
    EXPECT_FALSE(speed.read.rounds || speed.iops.rounds);
    EXPECT_EQ(speed.read.reason, "skipped: the file system of /dev/shm is in memory (tmpfs): no disk to measure");
}

TEST(BenchmarkStorage, MeasuresAScratchFileThatLeavesNothingBehind)
{
    // The build folder: a disk's file system, where /tmp may be memory.
    const std::filesystem::path folder = std::filesystem::path(BENCHMARK_SCRATCH_DIR) / "storage-speed-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const StorageSpeed speed = MeasureStorageSpeed(folder.string(), std::nullopt);
    // The scratch file was unlinked when it was opened: it never shows in the folder.
    EXPECT_EQ(FilesIn(folder), 0u);
    std::filesystem::remove_all(folder);
    struct statfs info = {};
    ASSERT_EQ(statfs(BENCHMARK_SCRATCH_DIR, &info), 0);
    if (info.f_type == TmpfsMagic)
        GTEST_SKIP() << "the build folder is in memory";
    ASSERT_TRUE(speed.read.rounds.has_value()) << speed.read.reason;
    ASSERT_TRUE(speed.iops.rounds.has_value()) << speed.iops.reason;
    EXPECT_GT(speed.read.rounds->best, 0.0);
    EXPECT_GE(speed.read.rounds->best, speed.read.rounds->worst);
    EXPECT_GT(speed.iops.rounds->best, 0.0);
}

// The scores of one machine stay within their spread across runs. The machine that runs the
// suite is shared and often loaded, so the bound is generous: two runs of three rounds on one
// processor may differ by up to half of the better one; a broken or scale-changing workload is
// off by far more.
TEST(BenchmarkStability, ScoresOfOneMachineStayWithinTheirSpreadAcrossRuns)
{
    cpu_set_t original;
    ASSERT_EQ(sched_getaffinity(0, sizeof original, &original), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = CPU_SETSIZE - 1; cpu >= 0; --cpu)
        if (CPU_ISSET(cpu, &original))
        {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const auto run = [] {
        return MeasureRounds(3, [](std::string&) { return CpuScoreRound(1, std::chrono::milliseconds(200)); });
    };
    const Figure first = run();
    const Figure second = run();
    sched_setaffinity(0, sizeof original, &original);
    ASSERT_TRUE(first.rounds && second.rounds);
    const double better = std::max(first.rounds->best, second.rounds->best);
    const double worse = std::min(first.rounds->best, second.rounds->best);
    EXPECT_GE(worse, better * 0.5) << "first " << first.rounds->best << " ± " << first.rounds->SpreadPercent()
                                   << " %, second " << second.rounds->best << " ± " << second.rounds->SpreadPercent()
                                   << " %";
}

// A folder an installer has still to make is measured on the volume of its nearest existing
// parent, which is the folder named in the results.
TEST(BenchmarkTests, StorageSpeedOfAFolderStillToBeMadeIsMeasuredAtItsParent)
{
    const std::filesystem::path parent = std::filesystem::path(BENCHMARK_SCRATCH_DIR) / "install-parent";
    std::filesystem::remove_all(parent);
    std::filesystem::create_directories(parent);
    Detection::ResultDatabase database;
    database.SetString("%s", "1", "request.storage.speed");
    database.SetString("%s", (parent / "game" / "bin").string().c_str(), "storage.install.path");
    database.SetULong("%s", 100, "storage.install.free.mib");  // too little: skipped before writing
    RunStorageSpeedTest(&database);
    EXPECT_EQ(database.GetString("%s", 0, "storage.install.speed.path"), parent.string());
    EXPECT_EQ(database.GetString("%s", 0, "unknown.storage.install.iops"),
              "skipped: 100 MiB free in " + parent.string() + ", less than twice the 256 MiB scratch file");
    EXPECT_EQ(database.GetCount("%s", "storage.install.read.mibs"), 0u);
    std::filesystem::remove_all(parent);
}
