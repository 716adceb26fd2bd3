// Debug output on POSIX: there is no debugger channel, so diagnostics go to standard error, and
// only when asked for, so that hosts' own output stays clean.
#include "detectionapi/platform/DebugOutput.h"

#include <cstdio>
#include <cstdlib>

namespace Platform
{
void WriteDebugOutput(const std::string& text)
{
    // Read on every call, so that a host or a test may switch it on and off while running.
    if (std::getenv("DETECTIONAPI_DEBUG") == nullptr)
        return;
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}
}  // namespace Platform
