#include "../GraphicsDevices.h"

#include "common/linux/TextFiles.h"

namespace HardwareTests
{
const char* ProbeProgramName()
{
    return "detectionapi-graphics-probe";
}

ProbePlan PlanProbes(const std::vector<StoredAdapter>& adapters, const std::string& root)
{
    ProbePlan plan;
    // The management library's initialisation opens every NVIDIA device, which wakes a suspended
    // one (seconds, and power): it is asked only when every NVIDIA device is awake.
    bool nvidia = false;
    bool suspended = false;
    for (const StoredAdapter& adapter : adapters)
    {
        if (adapter.driver != "nvidia")
            continue;
        nvidia = true;
        const std::string status = PluginCommon::Linux::ReadFirstLine(root + "/sys/bus/pci/devices/" + adapter.bus +
                                                                     "/power/runtime_status")
                                       .value_or("");
        if (status == "suspended" || status == "suspending")
            suspended = true;
    }
    if (nvidia && suspended)
    {
        for (const StoredAdapter& adapter : adapters)
            if (adapter.driver == "nvidia" && !adapter.hasMemory)
                plan.memoryNotAsked[adapter.index] = "an NVIDIA device is suspended: asking the management library would wake it";
    }
    else if (nvidia)
        plan.probes.push_back(NvmlProbe);
    plan.probes.push_back(VulkanProbe);
    return plan;
}
}  // namespace HardwareTests
