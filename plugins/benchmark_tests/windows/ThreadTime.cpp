/*
 * Returns the kernel plus user time the calling thread has used, in seconds, or 0 when it cannot
 * be read.
 */
#include "../ThreadTime.h"

#include <windows.h>

namespace BenchmarkTests
{
double ThreadCpuSeconds()
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user))
        return 0;
    const auto ticks = [](const FILETIME& time) {
        // FILETIME holds two 32-bit halves; a high part of 1 alone is 4294967296 ticks, about
        // 429.5 seconds.
        return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 1e7;  // 100 ns units
}
}  // namespace BenchmarkTests
