#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/pluginmanager/IPlugin.h"

namespace PluginManagerAPI
{
class IPluginDescriptor;

/// The interface version a module must report; any other refuses the module.
constexpr unsigned int APIVersion = 110;

/// The module interface: every plug-in module exports the function "GetPluginManagerAPIInterface"
/// (C linkage, no arguments) returning its one object of this kind, or null. The object belongs
/// to the module (normally a static object destroyed when the module is freed).
class DETECTIONAPI_EXPORT IPluginDLL : public IPlugin
{
public:
    /// Never called by the library: the object belongs to its module.
    ~IPluginDLL() override;

    /// The interface version the module was built for; asked once, right after loading.
    virtual unsigned int GetAPIVersion() const = 0;
    /// How many descriptors the module offers; asked once, after `Initialize`.
    virtual unsigned int GetDescriptorCount() = 0;
    /// The descriptor at index (0 to count-1), asked once per index in ascending order; null is
    /// allowed and skipped.
    virtual IPluginDescriptor* GetDescriptor(unsigned int index) = 0;
    /// Called once, after the version check and before `GetDescriptorCount`.
    virtual void Initialize() = 0;
    /// Called once, just before the module is freed.
    virtual void ShutDown() = 0;
};

/// The type of the entry point "GetPluginManagerAPIInterface" that every plug-in module exports.
using GetPluginManagerAPIInterfaceFunction = IPluginDLL* (*)();
}  // namespace PluginManagerAPI
