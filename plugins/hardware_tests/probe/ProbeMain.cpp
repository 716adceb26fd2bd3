// detectionapi-graphics-probe: the short-lived helper that hardware.tst starts for the probes
// that start drivers or layers (the Vulkan loader's instance version and its devices, the NVIDIA
// management library, Direct3D feature levels). It answers on the standard output it was started
// with (ProbeAnswers.h), taken apart from the one the drivers see before any of them loads, each
// probe flushed as soon as it is done, so that a probe hanging later does not take the earlier
// answers with it.
// Usage: detectionapi-graphics-probe [nvml] [vulkan] [direct3d]
#include "../VulkanLoader.h"
#include "Probes.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    using namespace HardwareTests;
    std::FILE* const answers = Probe::TakeAnswerChannel();
    if (answers == nullptr)
        return 3;  // nowhere safe to answer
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
            if (std::fputs(instance.c_str(), answers) < 0 || std::fflush(answers) != 0)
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
        if (std::fputs(answer.c_str(), answers) < 0 || std::fflush(answers) != 0)
            return 3;  // nobody to answer to
    }
    return 0;
}
