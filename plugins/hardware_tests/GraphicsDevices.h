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
/// Whether and how the deep graphics probe runs. A requirement asks for it through the library
/// ("request.graphics.probe" = "deep" in the result database); the user's switch
/// DETECTIONAPI_GRAPHICS_PROBE overrides that ("deep" forces it, "off" keeps it off), and
/// DETECTIONAPI_GRAPHICS_PROBE_TIMEOUT_MS bounds it. The deadline is each probe's own: the
/// probes run one helper run each, so one hung driver costs only its own values.
struct ProbeSettings
{
    bool deep = false;
    int timeoutMs = 2000;
    /// Why the probe does not run, for "unknown.vulkan.device.count"; empty when it runs.
    std::string notRunReason;
    /// The user's switch held neither "deep" nor "off" (nor was empty): it was ignored.
    bool switchIgnored = false;
    std::string warning;  ///< why a timeout setting was not taken; empty when it was (or none was set)
};

/// The choice of the request (requested: "request.graphics.probe" holds "deep") and the user's
/// switch (null when unset). Pure: the whole rule, for the tests.
ProbeSettings ChooseProbe(bool requested, const char* userSwitch);

/// ChooseProbe with the request of database and the environment, and the timeout; an ignored
/// switch is warned about on standard error, once per process.
ProbeSettings ReadProbeSettings(const Detection::IResultDatabase& database);

/// Writes the warning to standard error, the first time only: the setting is read at every
/// run, its fault told once.
void WarnOnce(const std::string& warning);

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
