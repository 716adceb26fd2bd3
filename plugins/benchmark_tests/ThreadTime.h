#pragma once

namespace BenchmarkTests
{
/// The processor time the calling thread has used, in seconds: what a workload is timed by, so
/// that the time other programs take from its processor does not count against the score.
/// Linux: CLOCK_THREAD_CPUTIME_ID (nanoseconds); Windows: GetThreadTimes (the scheduler's tick,
/// about 16 ms).
double ThreadCpuSeconds();
}  // namespace BenchmarkTests
