// detectionapi-graphics-probe: the short-lived helper that hardware.tst starts for the probes
// that start drivers or layers (the Vulkan loader's instance version and its devices, the NVIDIA
// management library, Direct3D feature levels). It answers on its standard output (ProbeAnswers.h), each probe flushed as soon as it
// is done, so that a probe hanging later does not take the earlier answers with it.
// Usage: detectionapi-graphics-probe [nvml] [vulkan] [direct3d]
#include "../VulkanLoader.h"
#include "Probes.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    using namespace HardwareTests;
    for (int i = 1; i < argc; ++i)
    {
        const std::string probe = argv[i];
        std::string answer;
        if (probe == NvmlProbe)
            answer = FormatNvml(Probe::ProbeNvml(Probe::NvmlLibraryName()));
        else if (probe == VulkanProbe)
        {
            // The instance version goes out first: it stays answered when creating the instance
            // hangs in a driver.
            const std::string instance = FormatVulkanInstance(Probe::ProbeVulkanInstanceVersion(VulkanLoaderName()));
            if (std::fputs(instance.c_str(), stdout) < 0 || std::fflush(stdout) != 0)
                return 3;
            answer = FormatVulkan(Probe::ProbeVulkanDevices(VulkanLoaderName()));
        }
        else if (probe == Direct3DProbe)
            answer = FormatDirect3D(Probe::ProbeDirect3D());
        else
        {
            std::fprintf(stderr, "unknown probe: %s\n", probe.c_str());
            return 2;
        }
        if (std::fputs(answer.c_str(), stdout) < 0 || std::fflush(stdout) != 0)
            return 3;  // nobody to answer to
    }
    return 0;
}
