/*
 * Decides from the thresholds whether the deep graphics probe is wanted. A recursive walk through
 * the parameter lists looks for a Vulkan or Direct3D level that is set; a hit puts a default into
 * the environment, from which the answer is then read.
 */
#include "GraphicsProbe.h"

#include "platform/Environment.h"

#include "detectionapi/parameters/Parameter.h"
#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/parameters/ParameterType.h"

#include <cstdlib>
#include <string>

namespace DetectHost
{
namespace
{
// The thresholds of the system interpreter that only the deep probe can answer.
bool AsksForApiLevel(const ParameterList& list)
{
    for (unsigned int i = 0; i < list.GetNumParameters(); ++i)
    {
        Parameter* parameter = list.GetParameter(static_cast<int>(i));
        if (parameter == nullptr)
            continue;
        if (parameter->Type() == ParameterTypeParameterList)
        {
            if (const auto* nested = static_cast<const ParameterList*>(parameter->GetVariablePointer()))
                if (AsksForApiLevel(*nested))
                    return true;
            continue;
        }
        const std::string name = parameter->GetName();
        if (name != "MinimumVulkanVersion" && name != "RecommendedVulkanVersion" && name != "MinimumDirect3DLevel" &&
            name != "RecommendedDirect3DLevel")
            continue;
        std::string value;
        parameter->GetDisplayValue(value);
        // An empty value or "none" sets no requirement, so the search goes on.
        if (!value.empty() && value != "none")
            return true;
    }
    return false;
}
}  // namespace

bool AskForDeepGraphicsProbe(const ParameterList& lists)
{
    if (AsksForApiLevel(lists))
        Environment::SetDefault("DETECTIONAPI_GRAPHICS_PROBE", "deep");
    // Read back rather than taken from the search: a different value set by the user stays, and
    // the result is then false despite a threshold.
    const char* probe = std::getenv("DETECTIONAPI_GRAPHICS_PROBE");
    return probe != nullptr && std::string(probe) == "deep";
}
}  // namespace DetectHost
