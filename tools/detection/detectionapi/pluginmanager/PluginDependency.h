#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/pluginmanager/PluginID.h"

#include <string>

namespace Detection
{
/// One declared dependency of a test: the identity depended on and a description shown when the
/// dependency cannot be met.
class DETECTIONAPI_EXPORT PluginDependency
{
public:
    /// A dependency on id, described by description (copied).
    PluginDependency(PluginManagerAPI::PluginID id, const char* description);
    PluginDependency(const PluginDependency& other);
    PluginDependency& operator=(const PluginDependency& other);
    ~PluginDependency();

    /// The identity of the plug-in depended on.
    const PluginManagerAPI::PluginID& GetPluginID() const;
    /// The description.
    const char* GetDescription() const;

private:
    PluginManagerAPI::PluginID m_PluginID;
    std::string m_Description;
};
}  // namespace Detection
