// The result store against the plain way of doing the same: snprintf for the key and the value
// into a std::map of vectors of strings, strtoul/strtod to read back. Each benchmark iteration
// is one million stores or one million reads of typed values under "gpu%d.memory" (or
// "gpu%d.clock") with a per-call device number. The arguments are the number of distinct keys
// and the order of the calls: one value under each of a million keys; a thousand values under
// each of a thousand keys, one key after the other; or the same visited round-robin, one value
// of every key in turn. The plain store's strings lie on the heap in call order, so reading
// round-robin in the order they were stored streams through memory, while the store keeps each
// key's values together and jumps between keys. Output lists 1000 to 1000000 values; its fitted
// complexity is O(N).
#include "detectionapi/resultdatabase/internal/ResultDatabase.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace
{
constexpr int kCalls = 1000000;

using PlainStore = std::map<std::string, std::vector<std::string>>;

// Which device, and which value of its key, call number i addresses.
struct Shape
{
    explicit Shape(const benchmark::State& state)
        : keys(static_cast<int>(state.range(0))), perKey(kCalls / keys), roundRobin(state.range(1) != 0)
    {
    }
    int Device(int call) const { return roundRobin ? call % keys : call / perKey; }
    std::uint32_t Index(int call) const { return static_cast<std::uint32_t>(roundRobin ? call / keys : call % perKey); }
    int keys;
    int perKey;
    bool roundRobin;
};

void PlainSetULong(PlainStore& store, int device, std::uint32_t value)
{
    char key[64];
    char text[64];
    std::snprintf(key, sizeof key, "gpu%d.memory", device);
    std::snprintf(text, sizeof text, "%" PRIu32, value);
    store[key].emplace_back(text);
}

std::uint32_t PlainGetULong(const PlainStore& store, int device, std::uint32_t index)
{
    char key[64];
    std::snprintf(key, sizeof key, "gpu%d.memory", device);
    const auto found = store.find(key);
    if (found == store.end() || index >= found->second.size())
        std::abort();
    return static_cast<std::uint32_t>(std::strtoul(found->second[index].c_str(), nullptr, 10));
}

void PlainSetDouble(PlainStore& store, int device, double value)
{
    char key[64];
    char text[64];
    std::snprintf(key, sizeof key, "gpu%d.clock", device);
    std::snprintf(text, sizeof text, "%.20g", value);
    store[key].emplace_back(text);
}

double PlainGetDouble(const PlainStore& store, int device, std::uint32_t index)
{
    char key[64];
    std::snprintf(key, sizeof key, "gpu%d.clock", device);
    const auto found = store.find(key);
    if (found == store.end() || index >= found->second.size())
        std::abort();
    return std::strtod(found->second[index].c_str(), nullptr);
}

void FillULong(Detection::IResultDatabase& db, const Shape& shape)
{
    for (int i = 0; i < kCalls; ++i)
        db.SetULong("gpu%d.memory", static_cast<std::uint32_t>(i), shape.Device(i));
}

void FillULong(PlainStore& store, const Shape& shape)
{
    for (int i = 0; i < kCalls; ++i)
        PlainSetULong(store, shape.Device(i), static_cast<std::uint32_t>(i));
}

void FillDouble(Detection::IResultDatabase& db, const Shape& shape)
{
    for (int i = 0; i < kCalls; ++i)
        db.SetDouble("gpu%d.clock", i * 0.37, shape.Device(i));
}

void FillDouble(PlainStore& store, const Shape& shape)
{
    for (int i = 0; i < kCalls; ++i)
        PlainSetDouble(store, shape.Device(i), i * 0.37);
}

// Stores: the container is made and filled inside the timed loop; tearing it down is not timed.
template <typename Store, typename Filler>
void Stores(benchmark::State& state, Filler fill)
{
    const Shape shape(state);
    for (auto _ : state)
    {
        auto* store = new Store();
        fill(*store, shape);
        benchmark::ClobberMemory();
        state.PauseTiming();
        delete store;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}

void StoreULong(benchmark::State& state)
{
    Stores<Detection::ResultDatabase>(state, [](Detection::IResultDatabase& db, const Shape& shape) { FillULong(db, shape); });
}

void StoreULong_Baseline(benchmark::State& state)
{
    Stores<PlainStore>(state, [](PlainStore& store, const Shape& shape) { FillULong(store, shape); });
}

void StoreDouble(benchmark::State& state)
{
    Stores<Detection::ResultDatabase>(state, [](Detection::IResultDatabase& db, const Shape& shape) { FillDouble(db, shape); });
}

void StoreDouble_Baseline(benchmark::State& state)
{
    Stores<PlainStore>(state, [](PlainStore& store, const Shape& shape) { FillDouble(store, shape); });
}

// Reads: the container is filled once; each iteration reads every value once.
template <typename Store, typename Filler, typename Reader>
void Reads(benchmark::State& state, Filler fill, Reader read)
{
    const Shape shape(state);
    Store store;
    fill(store, shape);
    for (auto _ : state)
    {
        double sum = 0;
        for (int i = 0; i < kCalls; ++i)
            sum += static_cast<double>(read(store, shape, i));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}

void ReadULong(benchmark::State& state)
{
    Reads<Detection::ResultDatabase>(
        state, [](Detection::IResultDatabase& db, const Shape& shape) { FillULong(db, shape); },
        [](const Detection::IResultDatabase& db, const Shape& shape, int i) {
            return db.GetULong("gpu%d.memory", shape.Index(i), shape.Device(i));
        });
}

void ReadULong_Baseline(benchmark::State& state)
{
    Reads<PlainStore>(
        state, [](PlainStore& store, const Shape& shape) { FillULong(store, shape); },
        [](const PlainStore& store, const Shape& shape, int i) {
            return PlainGetULong(store, shape.Device(i), shape.Index(i));
        });
}

void ReadDouble(benchmark::State& state)
{
    Reads<Detection::ResultDatabase>(
        state, [](Detection::IResultDatabase& db, const Shape& shape) { FillDouble(db, shape); },
        [](const Detection::IResultDatabase& db, const Shape& shape, int i) {
            return db.GetDouble("gpu%d.clock", shape.Index(i), shape.Device(i));
        });
}

void ReadDouble_Baseline(benchmark::State& state)
{
    Reads<PlainStore>(
        state, [](PlainStore& store, const Shape& shape) { FillDouble(store, shape); },
        [](const PlainStore& store, const Shape& shape, int i) {
            return PlainGetDouble(store, shape.Device(i), shape.Index(i));
        });
}

// N values under N / 10 keys.
void Output(benchmark::State& state)
{
    const auto values = static_cast<int>(state.range(0));
    Detection::ResultDatabase db;
    for (int i = 0; i < values; ++i)
        db.SetULong("device%d.value", static_cast<std::uint32_t>(i), i / 10);
    for (auto _ : state)
        benchmark::DoNotOptimize(db.Output());
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * values);
}

// The same listing built from the plain store.
void Output_Baseline(benchmark::State& state)
{
    const auto values = static_cast<int>(state.range(0));
    PlainStore store;
    for (int i = 0; i < values; ++i)
    {
        char key[64];
        std::snprintf(key, sizeof key, "device%d.value", i / 10);
        store[key].emplace_back(std::to_string(i));
    }
    for (auto _ : state)
    {
        std::string listing;
        for (const auto& [key, texts] : store)
            for (const std::string& text : texts)
                listing.append(key).append(1, '\t').append(text).append(1, '\n');
        benchmark::DoNotOptimize(listing);
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * values);
}

// With repetitions, the least disturbed run of each: the machine is shared.
double Minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

void KeyShapes(benchmark::internal::Benchmark* b)
{
    b->ComputeStatistics("min", Minimum);
    b->ArgNames({"keys", "roundrobin"})->Args({1000000, 0})->Args({1000, 0})->Args({1000, 1});
    b->Unit(benchmark::kMillisecond);
}

void ListSizes(benchmark::internal::Benchmark* b)
{
    b->ComputeStatistics("min", Minimum);
    b->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);
}
}  // namespace

BENCHMARK(StoreULong)->Apply(KeyShapes);
BENCHMARK(StoreULong_Baseline)->Apply(KeyShapes);
BENCHMARK(ReadULong)->Apply(KeyShapes);
BENCHMARK(ReadULong_Baseline)->Apply(KeyShapes);
BENCHMARK(StoreDouble)->Apply(KeyShapes);
BENCHMARK(StoreDouble_Baseline)->Apply(KeyShapes);
BENCHMARK(ReadDouble)->Apply(KeyShapes);
BENCHMARK(ReadDouble_Baseline)->Apply(KeyShapes);
BENCHMARK(Output)->Apply(ListSizes);
BENCHMARK(Output_Baseline)->Apply(ListSizes);
