// Modules on POSIX: the dynamic loader (dlopen and friends).
#include "detectionapi/platform/Module.h"

#include "detectionapi/platform/ModuleFile.h"
#include "detectionapi/platform/posix/internal/LoadedObject.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdlib>

namespace Platform
{
ModuleHandle LoadModule(const std::string& path, std::string* reason)
{
    std::string problem;
    if (!CheckModuleFile(path, problem))
    {
        if (reason != nullptr)
            *reason = problem;
        return nullptr;
    }
    // Binding every symbol now makes a module with an unresolved reference fail here, as a
    // failed load, instead of later in the middle of a call.
    ModuleHandle module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr && reason != nullptr)
    {
        const char* message = dlerror();
        *reason = message != nullptr ? message : "the loader refused the file";
    }
    return module;
}

ModuleFunction FindModuleFunction(ModuleHandle module, const char* name)
{
    return reinterpret_cast<ModuleFunction>(dlsym(module, name));
}

void CloseModule(ModuleHandle module)
{
    dlclose(module);
}

std::string GetModulePath(ModuleHandle module)
{
    link_map* map = nullptr;
    if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr)
        return {};
    return map->l_name;
}

namespace
{
std::string MakeAbsolute(std::string path)
{
    if (path.empty() || path[0] == '/')
        return path;
    char* current = getcwd(nullptr, 0);
    if (current == nullptr)
        return path;
    std::string absolute = std::string(current) + '/' + path;
    std::free(current);
    return absolute;
}

std::string FindOwnModuleFileName()
{
    Internal::LoadedObject object;
    if (!Internal::FindLoadedObject(reinterpret_cast<const void*>(&FindOwnModuleFileName), object))
        return {};
    return MakeAbsolute(object.path);
}

const std::string& OwnModuleFileName()
{
    static const std::string name = FindOwnModuleFileName();
    return name;
}

// Record the name while the module is being loaded: a relative name given to the loader only
// means something against the working directory of that moment.
__attribute__((constructor)) void RecordOwnModuleFileName()
{
    OwnModuleFileName();
}
}  // namespace

std::string GetOwnModuleFileName()
{
    return OwnModuleFileName();
}
}  // namespace Platform
