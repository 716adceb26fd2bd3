#pragma once

#include "detectionapi/platform/Module.h"

struct DetectionModuleExtensions;

namespace PluginManagerAPI
{
class IPluginDLL;

/// A module a manager keeps loaded, with its interface.
struct LoadedModule
{
    Platform::ModuleHandle module;
    IPluginDLL* pluginDLL;
    /// What "DetectionModuleExtensionsEntry" returned; null when the module has no such entry.
    const DetectionModuleExtensions* extensions;
};
}  // namespace PluginManagerAPI
