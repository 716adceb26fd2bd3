#pragma once

class ParameterList;

namespace DetectHost
{
/// Asks the hardware module's deep graphics probe (the environment variable
/// DETECTIONAPI_GRAPHICS_PROBE=deep, which the module reads in its run) when a threshold of
/// lists, nested lists included, asks for a Vulkan version or a Direct3D level. A value the user
/// set already stays. True when the probe is asked for (by the lists or by the user).
bool AskForDeepGraphicsProbe(const ParameterList& lists);
}  // namespace DetectHost
