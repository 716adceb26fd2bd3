#pragma once

#include <string>
#include <vector>

namespace HardwareTests
{
/// What a helper program run under a deadline left behind.
struct ProbeRun
{
    bool started = false;   ///< false: the program could not be started (error says why)
    bool timedOut = false;  ///< killed at the deadline; out holds what it wrote until then
    int exitCode = -1;      ///< when it ended by itself
    std::string out;        ///< its standard output
    std::string error;
};

/// Runs program with arguments, its standard output on a pipe, and waits at most timeoutMs
/// milliseconds for it to end; past the deadline it is killed. A probe that starts drivers runs
/// here rather than in the detection's process: a thread stuck in a driver cannot be stopped and
/// would keep its library mapped, and some drivers' libraries are never unmapped once loaded.
ProbeRun RunProbeProgram(const std::string& program, const std::vector<std::string>& arguments, int timeoutMs);

/// The folder of the module holding this code (hardware.tst), where the helper program is
/// shipped; empty when unknown.
std::string OwnModuleDirectory();
}  // namespace HardwareTests
