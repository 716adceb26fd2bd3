#include "common/SharedLibrary.h"

#include <dlfcn.h>

namespace PluginCommon
{
// RTLD_LOCAL: a vendor library's symbols must not satisfy anyone else's; RTLD_NOW: a library
// that cannot resolve its imports is refused here, not in the middle of a call.
SharedLibrary::SharedLibrary(const std::string& name) : m_handle(dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL))
{
    if (m_handle == nullptr)
    {
        const char* error = dlerror();
        m_error = error != nullptr ? error : name + " cannot be loaded";
    }
}

SharedLibrary::~SharedLibrary()
{
    if (m_handle != nullptr)
        dlclose(m_handle);
}

void* SharedLibrary::Find(const char* name) const
{
    return m_handle != nullptr ? dlsym(m_handle, name) : nullptr;
}
}  // namespace PluginCommon
