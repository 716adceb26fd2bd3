#pragma once

// The result keys of benchmark.tst: capability scores, measured only when an interpreter asks
// for them (a request of the run). Every figure has its spread beside it, "<key>.spread": how
// far the worst of its rounds fell below the best, in whole percent, rounded up; and the time
// its measurement took, "<key>.ms". A figure that could not be measured is absent, with its
// reason as "unknown.<key>".
namespace BenchmarkKeys
{
// Processor: work per second of the built-in workload (unsigned 32-bit), one thread and one
// thread per usable processor; the workload's version, which fixes the scale.
constexpr char CpuScoreSingle[] = "cpu.score.single";
constexpr char CpuScoreMulti[] = "cpu.score.multi";
constexpr char CpuScoreVersion[] = "cpu.score.version";
// Memory: copy bandwidth of a buffer several times the last-level cache, MiB/s
constexpr char MemoryBandwidth[] = "memory.bandwidth.mibs";
// Storage of the install path (else the home directory): sequential read MiB/s, random 4 KiB reads
// per second, both past the page cache
constexpr char StorageRead[] = "storage.install.read.mibs";
constexpr char StorageIops[] = "storage.install.iops";
// The folder the storage figures were measured in
constexpr char StorageSpeedPath[] = "storage.install.speed.path";

constexpr char SpreadSuffix[] = ".spread";
constexpr char TimeSuffix[] = ".ms";

// What an interpreter asks for (RequestWriter names them without "request.")
constexpr char CpuScoreRequestName[] = "cpu.score";
constexpr char MemoryBandwidthRequestName[] = "memory.bandwidth";
constexpr char StorageSpeedRequestName[] = "storage.speed";
constexpr char RequestCpuScore[] = "request.cpu.score";
constexpr char RequestMemoryBandwidth[] = "request.memory.bandwidth";
constexpr char RequestStorageSpeed[] = "request.storage.speed";
}  // namespace BenchmarkKeys
