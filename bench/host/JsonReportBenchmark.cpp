// detect --json on a result database of 1,000, 10,000 and 100,000 keys. The baseline writes the
// same keys and values as a plain array of pairs, the least a JSON document of them costs: the
// report should stay a small constant factor above it at every size, so that its growth from
// 1,000 to 10,000 keys is about 10, not 100.
#include "MachineFormats.h"
#include "ReportModel.h"

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <string>

namespace
{
DetectHost::ReportModel ReportOfKeys(std::size_t keys)
{
    DetectHost::ReportModel report;
    report.toolVersion = "1.0";
    report.time = "2027-01-04T00:00:00Z";
    report.host = "bench";
    report.results.reserve(keys);
    for (std::size_t i = 0; i < keys; ++i)
        report.results.push_back({"key" + std::to_string(i) + ".value", {std::to_string(i * 7)}});
    return report;
}

void FormatJsonReport(benchmark::State& state)
{
    const DetectHost::ReportModel report = ReportOfKeys(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(DetectHost::FormatJson(report));
}

void FormatJsonReport_Baseline(benchmark::State& state)
{
    const DetectHost::ReportModel report = ReportOfKeys(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
    {
        nlohmann::ordered_json pairs = nlohmann::ordered_json::array();
        for (const Detection::ResultEntry& entry : report.results)
            pairs.push_back({entry.key, entry.values.front()});
        benchmark::DoNotOptimize(pairs.dump(2));
    }
}
}  // namespace

BENCHMARK(FormatJsonReport)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(FormatJsonReport_Baseline)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
