#include "../GraphicsDevices.h"

namespace HardwareTests
{
const char* ProbeProgramName()
{
    return "detectionapi-graphics-probe.exe";
}

// DXGI tells every adapter's memory by default; the probe adds the Vulkan devices and the
// Direct3D feature levels, which start the drivers.
ProbePlan PlanProbes(const std::vector<StoredAdapter>&, const std::string&)
{
    ProbePlan plan;
    plan.probes = {VulkanProbe, Direct3DProbe};
    return plan;
}
}  // namespace HardwareTests
