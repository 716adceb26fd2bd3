#pragma once

#include "Workloads.h"

#include "detectionapi/resultdatabase/IResultDatabase.h"

#include <string>

// The tests of benchmark.tst. Each one measures only when an interpreter asked for its figures
// (a "request." key of the run); otherwise it stores nothing and costs nothing.
namespace BenchmarkTests
{
void RunCpuScoreTest(Detection::IResultDatabase* database);
void RunMemoryBandwidthTest(Detection::IResultDatabase* database);
void RunStorageSpeedTest(Detection::IResultDatabase* database);

/// Stores figure as key (rounded to a whole number), "<key>.spread" and "<key>.ms"; a figure
/// without rounds as its reason ("unknown.<key>").
void StoreFigure(Detection::IResultDatabase& database, const std::string& key, const Figure& figure);
}  // namespace BenchmarkTests
