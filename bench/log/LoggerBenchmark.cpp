// One million messages through the logger into a file output, beside a baseline that writes the
// same lines with fprintf and fflush directly. Every allocation in the process is counted (the
// C++ operators, and on glibc malloc, calloc and realloc themselves, which the standard I/O
// functions use), so the "allocations_per_message" counter shows whether logging allocates.
#include "detectionapi/log/FileLogOutput.h"
#include "detectionapi/log/Logger.h"
#include "detectionapi/platform/LocalTime.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <new>
#include <string>

namespace
{
std::atomic<unsigned long long> g_Allocations{0};

void CountAllocation()
{
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

#if defined(__GLIBC__)
// glibc's own entry points stay reachable under these names, so the counters can forward to them.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* pointer, std::size_t size);

extern "C" void* malloc(std::size_t size)
{
    CountAllocation();
    return __libc_malloc(size);
}

extern "C" void* calloc(std::size_t count, std::size_t size)
{
    CountAllocation();
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* pointer, std::size_t size)
{
    CountAllocation();
    return __libc_realloc(pointer, size);
}
#else
void* operator new(std::size_t size)
{
    CountAllocation();
    if (void* memory = std::malloc(size != 0 ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
#endif

namespace
{
constexpr int kMessages = 1000000;

std::string LogPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

// A zero count means something only if the counter sees allocations at all.
bool CounterWorks()
{
    const unsigned long long before = g_Allocations.load();
    int* probe = new int(1);
    benchmark::DoNotOptimize(probe);
    delete probe;
    void* block = std::malloc(16);
    benchmark::DoNotOptimize(block);
    std::free(block);
    return g_Allocations.load() - before >= 1;
}

void ReportAllocations(benchmark::State& state, unsigned long long allocations)
{
    state.counters["allocations_per_message"] =
        benchmark::Counter(static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * kMessages));
    state.SetItemsProcessed(state.iterations() * kMessages);
}

void LogToFile(benchmark::State& state)
{
    if (!CounterWorks())
        return state.SkipWithError("the allocation counter does not count");
    const std::string path = LogPath("detectionapi-logger-benchmark.log");
    Log::FileLogOutput output(path.c_str(), "w+t");
    Log::Logger logger;
    logger.AddOutput(&output);
    logger.Log("Detection::Application", "warm-up %d", 0);  // the stream allocates its buffer once

    const unsigned long long before = g_Allocations.load();
    for (auto _ : state)
    {
        for (int i = 0; i < kMessages; ++i)
            logger.Log(4, "Detection::TestManager", "Test %s (ID %d) finished: %d of %d", "Memory", 42, i, kMessages);
    }
    ReportAllocations(state, g_Allocations.load() - before);
    logger.RemoveOutput(&output);
    std::filesystem::remove(path);
}

void LogToFile_Baseline(benchmark::State& state)
{
    if (!CounterWorks())
        return state.SkipWithError("the allocation counter does not count");
    const std::string path = LogPath("detectionapi-logger-baseline.log");
    std::FILE* file = std::fopen(path.c_str(), "w+t");
    std::fprintf(file, "warm-up\n");

    const unsigned long long before = g_Allocations.load();
    for (auto _ : state)
    {
        for (int i = 0; i < kMessages; ++i)
        {
            char text[2048];
            std::snprintf(text, sizeof text, "Test %s (ID %d) finished: %d of %d", "Memory", 42, i, kMessages);
            const std::time_t now = std::time(nullptr);
            std::tm local{};
            Platform::LocalTime(now, local);
            std::fprintf(file, "[%d:%d:%d] -%s- %s\n", local.tm_hour, local.tm_min, local.tm_sec,
                         "Detection::TestManager", text);
            std::fflush(file);
        }
    }
    ReportAllocations(state, g_Allocations.load() - before);
    std::fclose(file);
    std::filesystem::remove(path);
}
}  // namespace

BENCHMARK(LogToFile)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LogToFile_Baseline)->Iterations(1)->Unit(benchmark::kMillisecond);
