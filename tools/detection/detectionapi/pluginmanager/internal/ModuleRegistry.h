#pragma once

#include "detectionapi/platform/Module.h"

#include <map>
#include <set>

namespace PluginManagerAPI
{
class PluginManager;

namespace Internal
{
/// The process-wide life of each loaded module, by module handle. The loader hands out the same
/// module to every manager that loads the same file, so a module is initialized at its first load
/// only and shut down only when the last manager that keeps it lets it go.
class ModuleRegistry
{
public:
    /// The one registry of the process. It is never destroyed, because managers may be destroyed
    /// during the process's exit after any other static object.
    static ModuleRegistry& Instance();

    /// Whether manager already keeps module.
    bool IsKeptBy(Platform::ModuleHandle module, const PluginManager* manager) const;
    /// Starts the life of module unless it has one: true when it is new and must be initialized.
    bool Open(Platform::ModuleHandle module);
    /// Records that manager keeps module.
    void Keep(Platform::ModuleHandle module, const PluginManager* manager);
    /// manager lets module go (whether it kept it or not). True when no manager keeps it any more:
    /// its life ends, and it must be shut down before it is freed.
    bool Release(Platform::ModuleHandle module, const PluginManager* manager);

private:
    ModuleRegistry() = default;

    std::map<Platform::ModuleHandle, std::set<const PluginManager*>> m_Keepers;
};
}  // namespace Internal
}  // namespace PluginManagerAPI
