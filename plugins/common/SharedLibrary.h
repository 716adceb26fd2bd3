#pragma once

#include <string>

namespace PluginCommon
{
/// A vendor library (Vulkan loader, GPU management library, Windows graphics and TPM DLLs)
/// loaded at run time, so that nothing of it is needed to build and a machine without it simply
/// has no value. Unloaded when the object goes, before the test that loaded it returns.
class SharedLibrary
{
public:
    /// Loads the library by name (the system's search) or by path. Failure leaves it unloaded.
    explicit SharedLibrary(const std::string& name);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool IsLoaded() const { return m_handle != nullptr; }

    /// The entry point exported under name, or null. Cast it to its real type.
    void* Find(const char* name) const;

    /// Why loading failed, as the system tells it; empty when loaded.
    const std::string& Error() const { return m_error; }

    /// The entry point as a function of type Function, or null.
    template <class Function>
    Function FindFunction(const char* name) const
    {
        return reinterpret_cast<Function>(Find(name));
    }

private:
    void* m_handle;
    std::string m_error;
};
}  // namespace PluginCommon
