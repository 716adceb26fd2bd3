#pragma once

#include "detectionapi/Export.h"

#include <set>

namespace PluginManagerAPI
{
class PluginManager;

/// Base of every plug-in side object that a manager keeps a pointer to. It remembers the managers
/// that know it, so that whichever side goes first the other is told.
class DETECTIONAPI_EXPORT IPlugin
{
public:
    IPlugin();
    /// A copy is a new object that no manager knows yet: it starts with no managers.
    IPlugin(const IPlugin& other);
    /// Assignment keeps the managers that know this object.
    IPlugin& operator=(const IPlugin& other);
    /// Tells every manager that still knows this object (`UnregisterPlugin`) that it is gone.
    virtual ~IPlugin();

    /// Records that manager knows this object (each manager at most once).
    void AddManager(PluginManager* manager);
    /// Forgets manager; its destruction of this object will then not call back into it.
    void RemoveManager(PluginManager* manager);

protected:
    /// The managers that know this object.
    std::set<PluginManager*> m_Managers;
};
}  // namespace PluginManagerAPI
