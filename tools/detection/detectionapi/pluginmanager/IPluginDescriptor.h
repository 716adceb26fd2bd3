#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/pluginmanager/IPlugin.h"
#include "detectionapi/pluginmanager/PluginID.h"

namespace PluginManagerAPI
{
/// What the generic manager calls on every descriptor, whether it describes a test or an
/// interpreter. The detection descriptors derive from it.
class DETECTIONAPI_EXPORT IPluginDescriptor : public IPlugin
{
public:
    ~IPluginDescriptor() override;

    /// The last call the manager makes on the descriptor, after it has detached itself: the
    /// descriptor may destroy itself here.
    virtual void Release() = 0;
    /// The display name; the same answer every time.
    virtual const char* GetName() = 0;
    /// The identity under which the descriptor is registered; the same answer every time.
    virtual PluginID GetPluginID() = 0;
    /// The plug-in's version; the same answer every time.
    virtual int GetVersion() = 0;
};
}  // namespace PluginManagerAPI
