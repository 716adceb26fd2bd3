#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace HardwareTests
{
/// What a helper program run under a deadline left behind.
struct ProbeRun
{
    bool started = false;   ///< false: the program could not be started (error says why)
    bool timedOut = false;  ///< killed at the deadline; out holds what it wrote until then
    bool overflowed = false;  ///< killed for writing more than the cap; out holds the cap's worth
    int exitCode = -1;      ///< when it ended by itself
    std::string killedBy;   ///< what ended it when it did not end by itself: "SIGSEGV", "exception 0xc0000005"
    std::string out;        ///< its standard output
    std::string error;
};

/// The most of a helper's output that is read: more than any answer needs (64 devices a list).
constexpr std::size_t MaxProbeOutputBytes = 1u << 20;

/// Runs program with arguments, its standard output on a pipe, and waits at most timeoutMs
/// milliseconds for it to end; past the deadline it is killed, and so it is once it has written
/// more than maxBytes. A probe that starts drivers runs
/// here rather than in the detection's process: a thread stuck in a driver cannot be stopped and
/// would keep its library mapped, and some drivers' libraries are never unmapped once loaded.
ProbeRun RunProbeProgram(const std::string& program, const std::vector<std::string>& arguments, int timeoutMs,
                         std::size_t maxBytes = MaxProbeOutputBytes);

/// The folder of the module holding this code (hardware.tst), where the helper program is
/// shipped; empty when unknown.
std::string OwnModuleDirectory();
}  // namespace HardwareTests
