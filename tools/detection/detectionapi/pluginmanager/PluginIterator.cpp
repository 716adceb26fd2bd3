/*
 * Walks a manager's descriptors by index and reads the live list at each call.
 */
#include "detectionapi/pluginmanager/PluginIterator.h"

#include "detectionapi/pluginmanager/PluginManager.h"

namespace PluginManagerAPI
{
PluginIterator::PluginIterator(PluginManager& manager, unsigned int index) : m_Manager(manager), m_Index(index) {}

PluginIterator::~PluginIterator() = default;

IPluginDescriptor* PluginIterator::First()
{
    m_Index = 0;
    return Current();
}

IPluginDescriptor* PluginIterator::Next()
{
    // If the current descriptor was removed, the last one now fills its place and this step passes
    // over it.
    ++m_Index;
    return Current();
}

IPluginDescriptor* PluginIterator::Current()
{
    return m_Index < m_Manager.m_Plugins.size() ? m_Manager.m_Plugins[m_Index] : nullptr;
}
}  // namespace PluginManagerAPI
