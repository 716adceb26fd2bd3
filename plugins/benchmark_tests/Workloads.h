#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The workloads of the capability scores and the rounds that time them. Portable: the platform
// folders only say how large the last-level cache is and how a file is read past the page cache.
namespace BenchmarkTests
{
/// The version of the workloads and of their scale. A change to what a work unit does or to
/// ScoreScale changes every score: it must bump this, so that old profiles are not judged by
/// the new scale.
constexpr unsigned int ScoreVersion = 1;

/// Work units per second are multiplied by this so that the scores of today's processors are
/// numbers of a few thousand.
constexpr double ScoreScale = 10.0;

/// One unit of the processor workload: a generated 64 KiB buffer compressed (a hash-chain match
/// finder: integer and branchy work), the output hashed, and 4096 numbers taken from it sorted
/// and summed as doubles (floating-point work). Deterministic: returns the same checksum on every
/// machine and every call, WorkUnitResult, unless the build is broken.
std::uint64_t RunWorkUnit();

/// The checksum a correct build's RunWorkUnit returns.
extern const std::uint64_t WorkUnitResult;

/// The best of some rounds and how far the worst fell below it.
struct Rounds
{
    double best = 0;
    double worst = 0;
    std::chrono::milliseconds took{0};

    /// (best - worst) / best in whole percent, rounded up; 0 for a best of 0.
    unsigned int SpreadPercent() const;
};

/// A figure, or why there is none.
struct Figure
{
    std::optional<Rounds> rounds;
    std::string reason;
};

/// Runs round() count times, each giving a rate (or none with the reason, which ends it); the best
/// is kept. took covers every round.
Figure MeasureRounds(int count, const std::function<std::optional<double>(std::string&)>& round);

/// Work units per second of processor time, scaled, over about duration: one thread per each of
/// threads, the rates of all summed. None when a unit's checksum was not WorkUnitResult.
std::optional<double> CpuScoreRound(unsigned int threads, std::chrono::milliseconds duration);

/// MiB per second of processor time copied between two buffers of bytes each, over about
/// duration.
std::optional<double> MemoryCopyRound(std::size_t bytes, std::chrono::milliseconds duration);

/// The copy buffers' size for a last-level cache of cacheBytes (0: unknown): four times the
/// cache, 64 MiB when it is unknown, at least 64 MiB and at most 1 GiB.
std::size_t CopyBufferBytes(std::uint64_t cacheBytes);
}  // namespace BenchmarkTests
