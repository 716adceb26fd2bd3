#include "detectionapi/platform/ExecutablePath.h"

#include "detectionapi/platform/win32/internal/ModuleFileName.h"

#include <windows.h>
#include <shlwapi.h>

namespace Platform
{

std::string GetExecutablePath()
{
    return Internal::ModuleFileName(nullptr);
}

std::string GetExecutableDirectory()
{
    const std::string path = GetExecutablePath();
    if (path.empty())
        return std::string();
    // The file name starts after the last separator; what comes before it keeps that separator.
    const char* const fileName = PathFindFileNameA(path.c_str());
    if (fileName == path.c_str())
        return std::string();
    return path.substr(0, static_cast<std::size_t>(fileName - path.c_str()));
}

}  // namespace Platform
