#pragma once

#include "detectionapi/localization/internal/ModuleTexts.h"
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
    /// The display texts beside the module, known to lookups while the module is kept.
    LocalizationInternal::ModuleTextsRegistration texts;
};
}  // namespace PluginManagerAPI
