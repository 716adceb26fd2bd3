// The workloads of benchmark.tst on this machine: one processor work unit, and each figure's
// measurement as the module runs it (three rounds), with the figure and its spread as counters.
// Run with repetitions: the spread across repetitions is the figure's spread across runs.
#include "StorageSpeed.h"
#include "Workloads.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <thread>

namespace
{
using namespace BenchmarkTests;

void Report(benchmark::State& state, const Figure& figure)
{
    if (!figure.rounds)
    {
        state.SkipWithError(figure.reason.c_str());
        return;
    }
    state.counters["figure"] = figure.rounds->best;
    state.counters["spread_percent"] = figure.rounds->SpreadPercent();
    state.counters["took_ms"] = static_cast<double>(figure.rounds->took.count());
}

void WorkUnit(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(RunWorkUnit());
}
BENCHMARK(WorkUnit)->Unit(benchmark::kMillisecond);

void CpuScore(benchmark::State& state)
{
    const unsigned int threads = state.range(0) == 0 ? std::thread::hardware_concurrency() : 1;
    for (auto _ : state)
        Report(state, MeasureRounds(3, [&](std::string&) { return CpuScoreRound(threads, std::chrono::milliseconds(200)); }));
}
// 1: one thread; 0: one per processor.
BENCHMARK(CpuScore)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void MemoryBandwidth(benchmark::State& state)
{
    for (auto _ : state)
        Report(state, MeasureRounds(3, [](std::string&) {
                   return MemoryCopyRound(CopyBufferBytes(0), std::chrono::milliseconds(200));
               }));
}
BENCHMARK(MemoryBandwidth)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// In BENCHMARK_STORAGE_DIR, else the working directory.
void StorageSpeedFigures(benchmark::State& state)
{
    const char* folder = std::getenv("BENCHMARK_STORAGE_DIR");
    for (auto _ : state)
    {
        const StorageSpeed speed = MeasureStorageSpeed(folder != nullptr ? folder : ".", std::nullopt);
        Report(state, state.range(0) == 0 ? speed.read : speed.iops);
    }
}
// 0: sequential MiB/s; 1: random 4 KiB reads per second.
BENCHMARK(StorageSpeedFigures)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
