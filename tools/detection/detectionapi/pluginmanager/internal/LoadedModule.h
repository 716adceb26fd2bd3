#pragma once

#include "detectionapi/platform/Module.h"

namespace PluginManagerAPI
{
class IPluginDLL;

/// A module a manager keeps loaded, with its interface.
struct LoadedModule
{
    Platform::ModuleHandle module;
    IPluginDLL* pluginDLL;
};
}  // namespace PluginManagerAPI
