#pragma once

#include "detectionapi/Export.h"

namespace PluginManagerAPI
{
class IPluginDescriptor;
class PluginManager;

/// Walks the descriptors registered with one manager: `First`, then `Next` until null. It reads the
/// manager's registrations directly, so registrations and removals made while it lives are visible
/// to it. Made by `PluginManager::CreateIterator` or `FindPlugin`, given back with
/// `PluginManager::ReleaseIterator`.
class DETECTIONAPI_EXPORT PluginIterator
{
public:
    PluginIterator(const PluginIterator&) = delete;
    PluginIterator& operator=(const PluginIterator&) = delete;

    /// Goes to the first descriptor and returns it, or null when none is registered.
    IPluginDescriptor* First();
    /// Goes one descriptor on and returns it, or null past the end.
    IPluginDescriptor* Next();
    /// The descriptor at the current position, or null past the end.
    IPluginDescriptor* Current();

private:
    friend class PluginManager;
    PluginIterator(PluginManager& manager, unsigned int index);
    ~PluginIterator();

    PluginManager& m_Manager;
    unsigned int m_Index;
};
}  // namespace PluginManagerAPI
