/*
 * Gives the probe program its Linux NVML file name and a fixed Direct3D refusal.
 */
#include "../Probes.h"

namespace HardwareTests::Probe
{
const char* NvmlLibraryName()
{
    return "libnvidia-ml.so.1";
}

Measured<std::vector<Direct3DAdapter>> ProbeDirect3D()
{
    return Measured<std::vector<Direct3DAdapter>>::Unknown("Direct3D is a Windows interface");
}
}  // namespace HardwareTests::Probe
