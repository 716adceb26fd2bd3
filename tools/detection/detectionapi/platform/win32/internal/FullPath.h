#pragma once

#include <windows.h>

#include <string>

namespace Platform
{
namespace Internal
{
/// path made full against the current directory (a full path comes back as it is, with its
/// separators made backslashes); empty when the system cannot make it full.
inline std::string FullPath(const std::string& path)
{
    if (path.empty())
        return {};
    DWORD size = MAX_PATH;
    // The needed size is known after one try; a second only fails if the current directory
    // changed in between.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        std::string buffer(size, '\0');
        const DWORD length = GetFullPathNameA(path.c_str(), size, &buffer[0], nullptr);
        if (length == 0)
            return {};
        // Too small a buffer is answered with the size needed, terminator included.
        if (length < size)
        {
            buffer.resize(length);
            return buffer;
        }
        size = length;
    }
    return {};
}
}  // namespace Internal
}  // namespace Platform
