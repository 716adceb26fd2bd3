#pragma once

#include "ProbeAnswers.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Detection
{
class IResultDatabase;
}

namespace HardwareTests
{
/// How the deep graphics probe runs. Tests are handed only the result database, so the host
/// (detect, from its profile) or the user sets these in the environment:
/// DETECTIONAPI_GRAPHICS_PROBE=deep asks for it, DETECTIONAPI_GRAPHICS_PROBE_TIMEOUT_MS bounds it.
struct ProbeSettings
{
    bool deep = false;
    int timeoutMs = 2000;
};

ProbeSettings ReadProbeSettings();

/// A display adapter as the system test module stored it (gpu%u keys).
struct StoredAdapter
{
    unsigned int index = 0;
    std::string bus;       ///< "0000:01:00.0", empty when not told
    std::optional<std::uint32_t> vendorId;
    std::optional<std::uint32_t> deviceId;
    std::string driver;
    bool hasMemory = false;  ///< gpu%u.memory.mib is stored already
};

std::vector<StoredAdapter> ReadStoredAdapters(const Detection::IResultDatabase& database);

/// What to ask the probe program for, and the memory figures left unknown on purpose (an NVIDIA
/// device that is suspended: asking would wake it), by adapter index.
struct ProbePlan
{
    std::vector<std::string> probes;
    std::map<unsigned int, std::string> memoryNotAsked;
};

/// The platform's plan for these adapters, reading below root where it reads files.
ProbePlan PlanProbes(const std::vector<StoredAdapter>& adapters, const std::string& root);

/// The probe program's file name on this platform.
const char* ProbeProgramName();

/// Stores the answers of the probes in plan: the Vulkan loader's instance version and its devices, and per adapter its memory
/// (the management library's figure; the Vulkan heap of a discrete card whose driver tells
/// none), its Vulkan version and its Direct3D level, or why each is unknown.
void StoreProbeAnswers(Detection::IResultDatabase& database, const std::vector<StoredAdapter>& adapters,
                       const ProbePlan& plan, const ProbeAnswers& answers);

/// The whole deep probe: plan, run the program beside this module under the deadline, store.
void ProbeGraphicsDevices(Detection::IResultDatabase& database, const ProbeSettings& settings, const std::string& root);
}  // namespace HardwareTests
