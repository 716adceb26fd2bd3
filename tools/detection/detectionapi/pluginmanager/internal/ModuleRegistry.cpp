/*
 * Maps each module handle to the set of managers holding it, and turns that set into two answers
 * the caller acts on: initialize now (Open) and shut down now (Release). A module opened but not
 * yet kept has an empty set, so Release ends its life at once.
 */
#include "detectionapi/pluginmanager/internal/ModuleRegistry.h"

namespace PluginManagerAPI
{
namespace Internal
{
ModuleRegistry& ModuleRegistry::Instance()
{
    static ModuleRegistry* const registry = new ModuleRegistry();
    return *registry;
}

bool ModuleRegistry::IsKeptBy(Platform::ModuleHandle module, const PluginManager* manager) const
{
    const auto found = m_Keepers.find(module);
    return found != m_Keepers.end() && found->second.count(manager) != 0;
}

bool ModuleRegistry::Open(Platform::ModuleHandle module)
{
    return m_Keepers.emplace(module, std::set<const PluginManager*>()).second;
}

void ModuleRegistry::Keep(Platform::ModuleHandle module, const PluginManager* manager)
{
    m_Keepers[module].insert(manager);
}

bool ModuleRegistry::Release(Platform::ModuleHandle module, const PluginManager* manager)
{
    const auto found = m_Keepers.find(module);
    // No entry means no keepers, the same answer as after the last release.
    if (found == m_Keepers.end())
        return true;
    found->second.erase(manager);
    if (!found->second.empty())
        return false;
    m_Keepers.erase(found);
    return true;
}
}  // namespace Internal
}  // namespace PluginManagerAPI
