#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/pluginmanager/IPluginDescriptor.h"
#include "detectionapi/pluginmanager/PluginID.h"

namespace Detection
{
class IInterpreter;

/// Describes one interpreter and makes its instances.
class DETECTIONAPI_EXPORT IInterpreterDescriptor : public PluginManagerAPI::IPluginDescriptor
{
public:
    ~IInterpreterDescriptor() override;

    /// A new interpreter instance for one operation, handed back through `ReleaseInterpreter`.
    virtual IInterpreter* CreateInterpreter() = 0;
    /// Takes back an instance made by `CreateInterpreter`.
    virtual void ReleaseInterpreter(IInterpreter* interpreter) = 0;
    /// The last call the library makes on the descriptor; it may destroy itself here.
    void Release() override = 0;
    /// The display name.
    const char* GetName() override = 0;
    /// The interpreter's identity.
    PluginManagerAPI::PluginID GetPluginID() override = 0;
    /// The interpreter's version.
    int GetVersion() override = 0;
};
}  // namespace Detection
