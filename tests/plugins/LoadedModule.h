#pragma once

#include "detectionapi/platform/Module.h"
#include "detectionapi/pluginmanager/IPluginDLL.h"

#include <string>

// A built plug-in module, loaded as the library loads it, freed when the object goes.
class LoadedModule
{
public:
    explicit LoadedModule(const std::string& path) : m_handle(Platform::LoadModule(path)) {}
    ~LoadedModule()
    {
        if (m_handle != nullptr)
            Platform::CloseModule(m_handle);
    }
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    /// The module interface as Interface (ITestDLL or IInterpreterDLL), or null.
    template <class Interface>
    Interface* Get() const
    {
        if (m_handle == nullptr)
            return nullptr;
        const auto entry = reinterpret_cast<PluginManagerAPI::GetPluginManagerAPIInterfaceFunction>(
            Platform::FindModuleFunction(m_handle, "GetPluginManagerAPIInterface"));
        return entry == nullptr ? nullptr : dynamic_cast<Interface*>(entry());
    }

    /// The loaded module, or null.
    Platform::ModuleHandle Handle() const { return m_handle; }

private:
    Platform::ModuleHandle m_handle;
};
