/*
 * Turns the request for deep graphics probing into stored results. ReadProbeSettings settles first
 * whether to probe and for how long; ProbeGraphicsDevices then reads the adapters already in the
 * database, runs the helper program once per planned probe and passes the parsed answers to
 * StoreProbeAnswers. Adapters are tied to the management library's devices by bus address, to
 * Vulkan devices by vendor and device id, and to Direct3D answers by position. The adapter list is
 * a snapshot taken before anything is stored, so memory figures written along the way are tracked
 * in a separate set, which makes the order of the store steps matter.
 */
#include "GraphicsDevices.h"

#include "HardwareResultKeys.h"
#include "HardwareStore.h"
#include "ProbeProcess.h"
#include "SystemResultKeys.h"
#include "VulkanLoader.h"

#include "detectionapi/resultdatabase/IResultDatabase.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace HardwareTests
{
namespace
{
using namespace HardwareKeys;
// Bounds the loop over stored adapters, whatever count the database holds.
constexpr std::uint32_t MaxAdapters = 64;
constexpr std::uint64_t MiB = 1024 * 1024;

// The first value under key, or nothing when there is none or reading it throws. The key travels
// as an argument of "%s", so a percent sign in it is not taken for a format.
std::optional<std::string> Text(const Detection::IResultDatabase& database, const std::string& key)
{
    try
    {
        if (database.GetCount("%s", key.c_str()) == 0)
            return std::nullopt;
        return database.GetString("%s", 0, key.c_str());
    }
    catch (...)
    {
        return std::nullopt;  // a host database may throw for what it cannot read
    }
}

// Base 16 takes an id with or without its prefix: "0x10de" and "10de" both give 4318.
std::optional<std::uint32_t> HexId(const std::optional<std::string>& text)
{
    if (!text || text->empty())
        return std::nullopt;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text->c_str(), &end, 16);
    // Parsing must have reached the terminator: "10dez" gives nothing rather than 0x10de.
    if (*end != '\0' || value > 0xffffffffu)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// "0000:01:00.0" in one spelling, so that the system's and the library's forms compare.
std::string BusKey(const std::string& address)
{
    unsigned int domain = 0, bus = 0, device = 0, function = 0;
    char end = 0;
    // The fifth conversion catches trailing text: "0000:01:00.0" converts four fields and passes,
    // "0000:01:00.0x" converts five and yields an empty key.
    if (std::sscanf(address.c_str(), "%x:%x:%x.%x%c", &domain, &bus, &device, &function, &end) != 4)
        return std::string();
    char text[24];
    // Printing without padding drops leading zeros, so "0000:01:00.0" and "00000000:01:00.0" both
    // become "0:1:0.0".
    std::snprintf(text, sizeof text, "%x:%x:%x.%x", domain, bus, device, function);
    return text;
}

bool Asked(const ProbePlan& plan, const char* probe)
{
    return std::find(plan.probes.begin(), plan.probes.end(), probe) != plan.probes.end();
}

// Goes by the driver, not the vendor id: the management library answers only for cards its own
// driver runs.
bool IsNvidia(const StoredAdapter& adapter)
{
    return adapter.driver == "nvidia";
}

// Adds to withMemory the index of each adapter that gets a figure here, for StoreVulkan to leave
// alone.
void StoreNvml(Detection::IResultDatabase& database, const std::vector<StoredAdapter>& adapters,
               const ProbePlan& plan, const Measured<std::vector<NvmlDevice>>& nvml, std::set<unsigned int>& withMemory)
{
    // Comes before the check of the plan, so these reasons are stored even when the management
    // library is not asked at all.
    for (const auto& [index, why] : plan.memoryNotAsked)
        StoreUnknown(database, SystemKeys::FormatKey(SystemKeys::GpuMemoryFormat, index), why);
    if (!Asked(plan, NvmlProbe))
        return;
    for (const StoredAdapter& adapter : adapters)
    {
        // A figure stored earlier wins; neither it nor another driver's adapter is touched here.
        if (!IsNvidia(adapter) || adapter.hasMemory)
            continue;
        const std::string key = SystemKeys::FormatKey(SystemKeys::GpuMemoryFormat, adapter.index);
        if (!nvml.value)
        {
            StoreUnknown(database, key, nvml.why);
            continue;
        }
        // The bus address tells two identical cards apart, which their ids could not.
        const auto device = std::find_if(nvml.value->begin(), nvml.value->end(), [&](const NvmlDevice& d) {
            return !adapter.bus.empty() && BusKey(d.bus) == BusKey(adapter.bus);
        });
        if (device == nvml.value->end())
            StoreUnknown(database, key, "the NVIDIA management library does not know the adapter at " + adapter.bus);
        else
        {
            // Whole MiB, rounded down: 8589934592 bytes are stored as 8192.
            StoreNumber(database, key, Measured<std::uint64_t>::Known(device->totalBytes / MiB));
            withMemory.insert(adapter.index);
        }
    }
}

void StoreVulkan(Detection::IResultDatabase& database, const std::vector<StoredAdapter>& adapters,
                 const Measured<std::vector<VulkanDevice>>& vulkan, const Measured<std::uint32_t>& instance,
                 const std::set<unsigned int>& withMemory)
{
    // The instance version and the device list are separate measurements: one can be stored while
    // the other is unknown.
    if (instance.value)
        database.SetString(VulkanVersion, VulkanVersionText(*instance.value).c_str());
    else
        StoreUnknown(database, VulkanVersion, instance.why);
    // Without a device list the one reason goes to the count and to every adapter, and no
    // per-device key is written.
    if (!vulkan.value)
    {
        StoreUnknown(database, VulkanDeviceCount, vulkan.why);
        for (const StoredAdapter& adapter : adapters)
            StoreUnknown(database, SystemKeys::FormatKey(GpuVulkanVersionFormat, adapter.index), vulkan.why);
        return;
    }
    const std::vector<VulkanDevice>& devices = *vulkan.value;
    database.SetULong(VulkanDeviceCount, static_cast<std::uint32_t>(devices.size()));
    std::set<unsigned int> matched;
    // Two numberings meet here: i is the device's place in Vulkan's list, adapter->index the place
    // among the stored adapters. They need not agree.
    for (unsigned int i = 0; i < devices.size(); ++i)
    {
        const VulkanDevice& device = devices[i];
        database.SetString(VulkanDeviceNameFormat, device.name.c_str(), i);
        database.SetString(VulkanDeviceTypeFormat, device.type.c_str(), i);
        database.SetString(VulkanDeviceVersionFormat, VulkanVersionText(device.apiVersion).c_str(), i);
        database.SetULong(VulkanDeviceDriverFormat, device.driverVersion, i);
        // At least four digits, so 4318 is stored as "0x10de" and a wider id in full.
        database.SetString(VulkanDeviceVendorIdFormat, SystemKeys::FormatKey("0x%04x", device.vendorId).c_str(), i);
        database.SetString(VulkanDeviceDeviceIdFormat, SystemKeys::FormatKey("0x%04x", device.deviceId).c_str(), i);
        // A device that reports no local heap gets no memory key instead of a zero.
        if (device.localHeapBytes > 0)
            StoreNumber(database, SystemKeys::FormatKey(VulkanDeviceMemoryFormat, i), Measured<std::uint64_t>::Known(device.localHeapBytes / MiB));

        // Identical cards match in the order both sides list them.
        const auto adapter = std::find_if(adapters.begin(), adapters.end(), [&](const StoredAdapter& a) {
            // With two equal cards, device 0 takes the first adapter and device 1 the second, as
            // the first is in matched by then. An adapter whose id is missing matches nothing,
            // since an empty optional never equals a number.
            return matched.count(a.index) == 0 && a.vendorId == device.vendorId && a.deviceId == device.deviceId;
        });
        // A device without an adapter, such as a software renderer, keeps its own keys only.
        if (adapter == adapters.end())
            continue;
        matched.insert(adapter->index);
        database.SetString(GpuVulkanVersionFormat, VulkanVersionText(device.apiVersion).c_str(), adapter->index);
        database.SetString(GpuVulkanTypeFormat, device.type.c_str(), adapter->index);
        // An integrated device's local heap is system memory: only a discrete card's counts as
        // dedicated, and only where its driver tells none itself (Intel's i915 and xe).
        if (device.type == "discrete" && device.localHeapBytes > 0 && !adapter->hasMemory &&
            withMemory.count(adapter->index) == 0)
            StoreNumber(database, SystemKeys::FormatKey(SystemKeys::GpuMemoryFormat, adapter->index),
                        Measured<std::uint64_t>::Known(device.localHeapBytes / MiB));
    }
    // Runs after the whole device list, when it is certain that no later device will claim the
    // adapter.
    for (const StoredAdapter& adapter : adapters)
        if (matched.count(adapter.index) == 0)
            StoreUnknown(database, SystemKeys::FormatKey(GpuVulkanVersionFormat, adapter.index), "no Vulkan device has this adapter's ids");
}

// DXGI lists the hardware adapters in the order the system test module stored them.
void StoreDirect3D(Detection::IResultDatabase& database, const std::vector<StoredAdapter>& adapters,
                   const Measured<std::vector<Direct3DAdapter>>& direct3d)
{
    for (const StoredAdapter& adapter : adapters)
    {
        const std::string key = SystemKeys::FormatKey(GpuDirect3DLevelFormat, adapter.index);
        if (!direct3d.value)
        {
            StoreUnknown(database, key, direct3d.why);
            continue;
        }
        const std::vector<Direct3DAdapter>& answers = *direct3d.value;
        // The size is tested first, so the index never reads past the list. Comparing the ids as
        // well keeps a level from landing on the wrong card when the two orders differ: the
        // adapter is then unknown.
        if (adapter.index >= answers.size() || answers[adapter.index].vendorId != adapter.vendorId ||
            answers[adapter.index].deviceId != adapter.deviceId)
            StoreUnknown(database, key, "DXGI lists another adapter at this place");
        else if (answers[adapter.index].level.empty())
            StoreUnknown(database, key, "neither Direct3D 12 nor Direct3D 11 accepts the adapter");
        else
            database.SetString("%s", answers[adapter.index].level.c_str(), key.c_str());
    }
}
}  // namespace

// The switch beats the request: "off" stops a requested probe and "deep" starts one nobody
// requested. Anything else, even "Deep", leaves the decision to the request and sets switchIgnored
// unless it is empty.
ProbeSettings ChooseProbe(bool requested, const char* userSwitch)
{
    ProbeSettings settings;
    // Unset and empty count as the same: no choice made.
    const std::string choice = userSwitch != nullptr ? userSwitch : "";
    settings.switchIgnored = !choice.empty() && choice != "deep" && choice != "off";
    settings.deep = choice == "deep" || (requested && choice != "off");
    if (choice == "off")
        settings.notRunReason = "the deep graphics probe was turned off by DETECTIONAPI_GRAPHICS_PROBE=off";
    else if (!settings.deep)
        settings.notRunReason = "the deep graphics probe was not asked for (no requirement sets a Vulkan or Direct3D "
                                "level; DETECTIONAPI_GRAPHICS_PROBE=deep forces it)";
    return settings;
}

ProbeSettings ReadProbeSettings(const Detection::IResultDatabase& database)
{
    bool requested = false;
    // Reads at most 16 requests and stops at the first that asks for the deep probe; one is
    // enough.
    const std::uint32_t requests = std::min<std::uint32_t>(database.GetCount("%s", GraphicsProbeRequest), 16);
    for (std::uint32_t i = 0; i < requests && !requested; ++i)
        requested = database.GetString("%s", i, GraphicsProbeRequest) == GraphicsProbeDeep;
    ProbeSettings settings = ChooseProbe(requested, std::getenv("DETECTIONAPI_GRAPHICS_PROBE"));
    static bool warned = false;
    if (settings.switchIgnored && !warned)
    {
        warned = true;
        std::fputs("hardware.tst: warning: DETECTIONAPI_GRAPHICS_PROBE is neither deep nor off; ignored\n", stderr);
    }
    if (const char* timeout = std::getenv("DETECTIONAPI_GRAPHICS_PROBE_TIMEOUT_MS"))
    {
        // Digits only: strtol alone would take blanks, a sign and a trailing "ms" or "s" silently.
        const std::string text = timeout;
        // Six digits at most keep strtol far from overflow. "2000ms" and "-5" fail here, while
        // "000500" passes as 500.
        const bool digits = !text.empty() && text.size() <= 6 &&
                            text.find_first_not_of("0123456789") == std::string::npos;
        const long value = digits ? std::strtol(text.c_str(), nullptr, 10) : 0;
        // "0" and "999999" pass the digit test but fail this range; timeoutMs then keeps its
        // default, which the warning names.
        if (digits && value > 0 && value <= 600000)
            settings.timeoutMs = static_cast<int>(value);
        else
        {
            // The quoted setting is cut to 40 characters and its control characters become '?', so
            // it cannot break up the warning line.
            std::string shown;
            for (const char c : text.substr(0, 40))
                shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
            settings.warning = "DETECTIONAPI_GRAPHICS_PROBE_TIMEOUT_MS=\"" + shown +
                               "\" is not a whole number of milliseconds from 1 to 600000; the graphics probe waits " +
                               std::to_string(settings.timeoutMs) + " ms";
        }
    }
    return settings;
}

void WarnOnce(const std::string& warning)
{
    static std::atomic<bool> warned{false};
    // exchange sets the flag and returns its old value in one step, so of several threads only one
    // prints. An empty warning returns before that and does not use up the single turn.
    if (warning.empty() || warned.exchange(true))
        return;
    std::fprintf(stderr, "hardware.tst: warning: %s\n", warning.c_str());
}

std::vector<StoredAdapter> ReadStoredAdapters(const Detection::IResultDatabase& database)
{
    std::vector<StoredAdapter> adapters;
    const std::optional<std::string> count = Text(database, SystemKeys::GpuCount);
    // A missing or non-numeric count becomes 0, which gives an empty list.
    const std::uint32_t total = std::min<std::uint32_t>(count ? static_cast<std::uint32_t>(std::strtoul(count->c_str(), nullptr, 10)) : 0, MaxAdapters);
    for (unsigned int i = 0; i < total; ++i)
    {
        StoredAdapter adapter;
        adapter.index = i;
        adapter.bus = Text(database, SystemKeys::FormatKey(SystemKeys::GpuBusFormat, i)).value_or("");
        adapter.vendorId = HexId(Text(database, SystemKeys::FormatKey(SystemKeys::GpuVendorIdFormat, i)));
        adapter.deviceId = HexId(Text(database, SystemKeys::FormatKey(SystemKeys::GpuDeviceIdFormat, i)));
        adapter.driver = Text(database, SystemKeys::FormatKey(SystemKeys::GpuDriverFormat, i)).value_or("");
        // Only the presence of the figure counts; its value is not looked at.
        adapter.hasMemory = Text(database, SystemKeys::FormatKey(SystemKeys::GpuMemoryFormat, i)).has_value();
        adapters.push_back(adapter);
    }
    return adapters;
}

void StoreProbeAnswers(Detection::IResultDatabase& database, const std::vector<StoredAdapter>& adapters,
                       const ProbePlan& plan, const ProbeAnswers& answers)
{
    std::set<unsigned int> withMemory;
    // Has to precede StoreVulkan, which reads withMemory: with the order reversed, a Vulkan heap
    // size could be stored for a card whose own library gives the figure.
    StoreNvml(database, adapters, plan, answers.nvml, withMemory);
    if (Asked(plan, VulkanProbe))
        StoreVulkan(database, adapters, answers.vulkan, answers.vulkanInstance, withMemory);
    if (Asked(plan, Direct3DProbe))
        StoreDirect3D(database, adapters, answers.direct3d);
}

namespace
{
// Why a helper run left a probe without its answer, where the answer itself does not say.
std::string Unfinished(const ProbeRun& run, int timeoutMs)
{
    // The order picks the reason when several hold: a run that timed out and was killed for it is
    // reported as timed out, not as killed.
    if (!run.started)
        return run.error;
    if (run.timedOut)
        return "the graphics probe did not answer within " + std::to_string(timeoutMs) + " ms";
    if (run.overflowed)
        return "the graphics probe wrote more than " + std::to_string(MaxProbeOutputBytes) + " bytes";
    if (!run.killedBy.empty())
        return "the graphics probe was killed by " + run.killedBy;
    return "the graphics probe ended without answering (exit status " + std::to_string(run.exitCode) + ")";
}
}  // namespace

void ProbeGraphicsDevices(Detection::IResultDatabase& database, const ProbeSettings& settings, const std::string& root)
{
    // Read before any store, so hasMemory tells only what was there ahead of the probe.
    const std::vector<StoredAdapter> adapters = ReadStoredAdapters(database);
    const ProbePlan plan = PlanProbes(adapters, root);
    const std::string directory = OwnModuleDirectory();
    ProbeAnswers answers;
    const std::string noFolder = "the folder of the graphics probe program is unknown";
    // These reasons reach the database only when the folder is unknown and the loop below runs
    // nothing; otherwise each planned probe replaces its own.
    answers.nvml = Measured<std::vector<NvmlDevice>>::Unknown(noFolder);
    answers.vulkan = Measured<std::vector<VulkanDevice>>::Unknown(noFolder);
    answers.vulkanInstance = Measured<std::uint32_t>::Unknown(noFolder);
    answers.direct3d = Measured<std::vector<Direct3DAdapter>>::Unknown(noFolder);
    // One run per probe, each under its own deadline: a hung management library costs its own
    // values only, not the Vulkan answer.
    for (const std::string& probe : directory.empty() ? std::vector<std::string>{} : plan.probes)
    {
        // Deadlines add up: three probes at 2000 ms each can take about 6000 ms.
        const ProbeRun run = RunProbeProgram(directory + "/" + ProbeProgramName(), {probe}, settings.timeoutMs);
        // The run's failure is only a fallback, used where the output holds no closed answer.
        const ProbeAnswers answered = ParseProbeAnswers(run.out, Unfinished(run, settings.timeoutMs));
        // The parser fills in every answer, marking the probes this run was not asked for as
        // unfinished. Copying just this probe's part keeps the results of earlier runs.
        if (probe == NvmlProbe)
            answers.nvml = answered.nvml;
        else if (probe == VulkanProbe)
        {
            answers.vulkan = answered.vulkan;
            answers.vulkanInstance = answered.vulkanInstance;
        }
        else if (probe == Direct3DProbe)
            answers.direct3d = answered.direct3d;
    }
    StoreProbeAnswers(database, adapters, plan, answers);
}
}  // namespace HardwareTests
