// Modules on Windows: the system loader (LoadLibraryExA and friends).
#include "detectionapi/platform/Module.h"

#include "detectionapi/platform/ModuleFile.h"

#include "detectionapi/platform/win32/internal/FullPath.h"
#include "detectionapi/platform/win32/internal/ModuleFileName.h"

#include <windows.h>

#include <string>

namespace
{
// The handle of the library's own module, recorded by its entry point below.
HMODULE g_ownModule = nullptr;

// Restores the calling thread's error mode when the load is over.
class QuietErrorMode
{
public:
    QuietErrorMode()
    {
        // A damaged or incompatible module must fail the load, not open a window that waits for
        // someone to click it away.
        m_Changed = SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &m_Previous) != FALSE;
    }
    QuietErrorMode(const QuietErrorMode&) = delete;
    QuietErrorMode& operator=(const QuietErrorMode&) = delete;
    ~QuietErrorMode()
    {
        if (m_Changed)
            SetThreadErrorMode(m_Previous, nullptr);
    }

private:
    DWORD m_Previous = 0;
    bool m_Changed = false;
};

// The secure search where the loader has it (it came with AddDllDirectory, in an update of
// Windows 7); before it, the altered search path, which still looks in the module's folder first.
DWORD SearchFlags()
{
    static const DWORD flags =
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "AddDllDirectory") != nullptr
            ? LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS
            : LOAD_WITH_ALTERED_SEARCH_PATH;
    return flags;
}
// The system's text for the loader's error, without its line end.
std::string LoaderMessage(DWORD error)
{
    char text[512] = "";
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                                  sizeof text, nullptr);
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == ' '))
        --length;
    const std::string message(text, length);
    return (message.empty() ? std::string("the loader refused the file") : message) + " (error " +
           std::to_string(error) + ")";
}
}  // namespace

// Called by the system for the library's own module on every notification; the handle is the
// same each time.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD /*reason*/, LPVOID /*reserved*/)
{
    g_ownModule = instance;
    return TRUE;
}

namespace Platform
{
ModuleHandle LoadModule(const std::string& path, std::string* reason)
{
    // The secure search flags look up the module's own dependencies in its folder and in the
    // system's folders only, never in the current directory; they take full paths only.
    const std::string fullPath = Internal::FullPath(path);
    std::string problem = "the path cannot be made full";
    if (fullPath.empty() || !CheckModuleFile(fullPath, problem))
    {
        if (reason != nullptr)
            *reason = problem;
        return nullptr;
    }
    const QuietErrorMode quiet;
    const HMODULE module = LoadLibraryExA(fullPath.c_str(), nullptr, SearchFlags());
    if (module == nullptr && reason != nullptr)
        *reason = LoaderMessage(GetLastError());
    return module;
}

ModuleFunction FindModuleFunction(ModuleHandle module, const char* name)
{
    return reinterpret_cast<ModuleFunction>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void CloseModule(ModuleHandle module)
{
    FreeLibrary(static_cast<HMODULE>(module));
}

std::string GetModulePath(ModuleHandle module)
{
    return Internal::ModuleFileName(static_cast<HMODULE>(module));
}

std::string GetOwnModuleFileName()
{
    HMODULE own = g_ownModule;
    // Linked into a program instead of the library, there is no entry point of the library's own:
    // the module is the one holding this code.
    if (own == nullptr &&
        !GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&g_ownModule), &own))
        return {};
    return Internal::ModuleFileName(own);
}
}  // namespace Platform
