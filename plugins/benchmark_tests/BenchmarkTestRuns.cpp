/*
 * Runs the benchmarks that were asked for and stores their figures in the result database. Each
 * run first looks for its request key and returns at once without it. It then takes its settings,
 * such as the thread count or the folder, measures in rounds and hands the figure to one shared
 * storing function, which writes either numbers or the reason there are none. The processor and
 * storage runs read what other tests left in the same database, so those tests have to come first.
 */
#include "BenchmarkTestRuns.h"

#include "BenchmarkResultKeys.h"
#include "CacheSize.h"
#include "StorageSpeed.h"
#include "SystemResultKeys.h"
#include "common/UnknownReason.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <thread>

namespace BenchmarkTests
{
namespace
{
using namespace BenchmarkKeys;
// About 200 ms per round, three rounds per figure, the best kept.
constexpr std::chrono::milliseconds RoundTime{200};
constexpr int RoundCount = 3;

// Only the key's presence counts; its value is not read.
bool Asked(const Detection::IResultDatabase& database, const char* request)
{
    return database.GetCount("%s", request) > 0;
}

// An empty result tells a key that was never stored from a stored 0.
std::optional<std::uint32_t> Number(const Detection::IResultDatabase& database, const std::string& key)
{
    if (database.GetCount("%s", key.c_str()) == 0)
        return std::nullopt;
    return database.GetULong("%s", 0, key.c_str());
}

// The folder to write in: path itself, else its nearest existing parent, as the storage test
// measures a folder an installer has still to make.
std::string ExistingFolder(const std::string& path)
{
    std::error_code error;
    std::filesystem::path place(path);
    while (!place.empty() && !std::filesystem::is_directory(place, error))
    {
        // With "/opt/new/app" where only "/opt" exists, two steps up end at "/opt". A root is its
        // own parent, which would loop forever without this check. A relative path can run out of
        // parents; the caller then gets the path back as given.
        const std::filesystem::path parent = place.parent_path();
        if (parent == place)
            break;
        place = parent;
    }
    return place.empty() ? path : place.string();
}

Figure CpuFigure(unsigned int threads)
{
    // The first round without a score ends the measuring, and the reason set here stays in the
    // figure, which then has no rounds.
    Figure figure = MeasureRounds(RoundCount, [&](std::string& reason) {
        const std::optional<double> score = CpuScoreRound(threads, RoundTime);
        if (!score)
            reason = "the workload gave a wrong result: this build cannot score";
        return score;
    });
    return figure;
}
}  // namespace

void StoreFigure(Detection::IResultDatabase& database, const std::string& key, const Figure& figure)
{
    // A failed figure stores its reason only, so no number appears under the key.
    if (!figure.rounds)
    {
        SystemKeys::StoreUnknownReason(database, key, figure.reason);
        return;
    }
    const double best = std::min(figure.rounds->best, 4294967295.0);
    database.SetULong("%s", static_cast<std::uint32_t>(std::lround(best)), key.c_str());
    // The spread is the gap between best and worst as a percentage of the best, rounded up: 200
    // and 190 give 5. The time stored below covers all rounds together, not the best one.
    database.SetULong("%s%s", figure.rounds->SpreadPercent(), key.c_str(), SpreadSuffix);
    database.SetULong("%s%s", static_cast<std::uint32_t>(figure.rounds->took.count()), key.c_str(), TimeSuffix);
}

void RunCpuScoreTest(Detection::IResultDatabase* database)
{
    if (!Asked(*database, RequestCpuScore))
        return;
    // One thread per processor this process may use (the cpuset, affinity and quota of
    // system.tst), else per processor the system has.
    const std::optional<std::uint32_t> usable = Number(*database, SystemKeys::CpuUsableCores);
    // A stored 0 is treated like a missing count. hardware_concurrency may itself return 0 when it
    // cannot tell, hence the minimum of one thread.
    const unsigned int threads = usable && *usable > 0 ? *usable : std::max(1u, std::thread::hardware_concurrency());
    database->SetULong("%s", ScoreVersion, CpuScoreVersion);
    StoreFigure(*database, CpuScoreSingle, CpuFigure(1));
    StoreFigure(*database, CpuScoreMulti, CpuFigure(threads));
}

void RunMemoryBandwidthTest(Detection::IResultDatabase* database)
{
    if (!Asked(*database, RequestMemoryBandwidth))
        return;
    // Four times the cache, kept between 64 MiB and 1 GiB: a 32 MiB cache gives 128 MiB, an
    // unknown size (0) gives 64 MiB. Buffers that fit in the cache would measure the cache instead
    // of memory.
    const std::size_t bytes = CopyBufferBytes(LastLevelCacheBytes());
    StoreFigure(*database, MemoryBandwidth, MeasureRounds(RoundCount, [&](std::string& reason) {
                    const std::optional<double> rate = MemoryCopyRound(bytes, RoundTime);
                    if (!rate)
                        reason = "cannot allocate two buffers of " + std::to_string(bytes / (1024 * 1024)) + " MiB";
                    return rate;
                }));
}

void RunStorageSpeedTest(Detection::IResultDatabase* database)
{
    if (!Asked(*database, RequestStorageSpeed))
        return;
    // The volume the program is installed to, where one was asked for; else the home directory,
    // where it keeps its data.
    const char* place = database->GetCount(SystemKeys::StoragePathFormat, SystemKeys::StorageInstall) > 0
                            ? SystemKeys::StorageInstall
                            : SystemKeys::StorageHome;
    // Both figures get the reason, so that neither is missing without an explanation.
    if (database->GetCount(SystemKeys::StoragePathFormat, place) == 0)
    {
        const std::string reason = std::string("skipped: no ") + place + " folder was measured";
        SystemKeys::StoreUnknownReason(*database, StorageRead, reason);
        SystemKeys::StoreUnknownReason(*database, StorageIops, reason);
        return;
    }
    const std::string folder = ExistingFolder(database->GetString(SystemKeys::StoragePathFormat, 0, place));
    // Left empty when the free space is unknown, which skips the space check; a 0 here would read
    // as a full disk and prevent the measurement.
    std::optional<std::uint64_t> freeMiB;
    if (database->GetCount(SystemKeys::StorageFreeFormat, place) > 0)
        freeMiB = database->GetULong(SystemKeys::StorageFreeFormat, 0, place);
    // Stored before measuring, so the folder is on record even when the figures fail. It can be a
    // parent of the path that was asked for.
    database->SetString("%s", folder.c_str(), StorageSpeedPath);
    const StorageSpeed speed = MeasureStorageSpeed(folder, freeMiB);
    StoreFigure(*database, StorageRead, speed.read);
    StoreFigure(*database, StorageIops, speed.iops);
}
}  // namespace BenchmarkTests
