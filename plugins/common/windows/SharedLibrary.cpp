/*
 * Loads a DLL by name, keeps it for the object's lifetime and finds its exports.
 */
#include "common/SharedLibrary.h"

#include <windows.h>

#include <cstdio>

namespace PluginCommon
{
SharedLibrary::SharedLibrary(const std::string& name) : m_handle(LoadLibraryA(name.c_str()))
{
    if (m_handle == nullptr)
    {
        char text[96];
        // The error code is read before any other Windows call can replace it.
        std::snprintf(text, sizeof text, "%s cannot be loaded (error %lu)", name.c_str(), GetLastError());
        m_error = text;
    }
}

SharedLibrary::~SharedLibrary()
{
    // Function pointers obtained from Find must not be called after this.
    if (m_handle != nullptr)
        FreeLibrary(static_cast<HMODULE>(m_handle));
}

void* SharedLibrary::Find(const char* name) const
{
    if (m_handle == nullptr)
        return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(m_handle), name));
}
}  // namespace PluginCommon
