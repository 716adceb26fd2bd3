#pragma once

#include <windows.h>

#include <string>

namespace Platform
{
namespace Internal
{
/// The full file name of module (null: the process's executable), of whatever length; empty when
/// the system does not tell it.
inline std::string ModuleFileName(HMODULE module)
{
    // A name that fills the buffer may have been cut, so the buffer grows until the name fits
    // with room to spare; the system's longest path is 32767 characters.
    for (DWORD size = MAX_PATH;; size *= 2)
    {
        std::string buffer(size, '\0');
        const DWORD length = GetModuleFileNameA(module, &buffer[0], size);
        if (length == 0)
            return {};
        if (length < size)
        {
            buffer.resize(length);
            return buffer;
        }
        if (size >= 32768)
            return {};
    }
}
}  // namespace Internal
}  // namespace Platform
