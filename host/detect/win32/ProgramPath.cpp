#include "../DataFolder.h"

#include <windows.h>

namespace DetectHost
{
std::string ProgramPath()
{
    // A name that fills the buffer may have been cut: grow it until the name fits.
    std::string buffer(MAX_PATH, '\0');
    for (;;)
    {
        const DWORD length = GetModuleFileNameA(nullptr, &buffer[0], static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return std::string();
        if (length < buffer.size())
        {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}
}  // namespace DetectHost
