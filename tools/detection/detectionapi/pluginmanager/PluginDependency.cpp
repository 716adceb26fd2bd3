/*
 * Pairs a plug-in identity with its own copy of a descriptive text.
 */
#include "detectionapi/pluginmanager/PluginDependency.h"

namespace Detection
{
// description must not be null, since a std::string is built from it.
PluginDependency::PluginDependency(PluginManagerAPI::PluginID id, const char* description)
    : m_PluginID(id), m_Description(description)
{
}

PluginDependency::PluginDependency(const PluginDependency& other) = default;

PluginDependency& PluginDependency::operator=(const PluginDependency& other) = default;

PluginDependency::~PluginDependency() = default;

const PluginManagerAPI::PluginID& PluginDependency::GetPluginID() const
{
    return m_PluginID;
}

// The pointer is valid only until this object is assigned to or destroyed.
const char* PluginDependency::GetDescription() const
{
    return m_Description.c_str();
}
}  // namespace Detection
