#include "detectionapi/pluginmanager/IPlugin.h"

#include "detectionapi/core/internal/LibraryLock.h"

#include "detectionapi/pluginmanager/PluginManager.h"

namespace PluginManagerAPI
{
IPlugin::IPlugin() = default;

IPlugin::IPlugin(const IPlugin&) {}

IPlugin& IPlugin::operator=(const IPlugin&)
{
    return *this;
}

IPlugin::~IPlugin()
{
    const Detection::LibraryLock lock;
    // Taken out first, so that a manager's callback may touch this object's set safely.
    std::set<PluginManager*> managers;
    managers.swap(m_Managers);
    for (PluginManager* manager : managers)
        manager->UnregisterPlugin(this);
}

void IPlugin::AddManager(PluginManager* manager)
{
    const Detection::LibraryLock lock;
    m_Managers.insert(manager);
}

void IPlugin::RemoveManager(PluginManager* manager)
{
    const Detection::LibraryLock lock;
    m_Managers.erase(manager);
}
}  // namespace PluginManagerAPI
