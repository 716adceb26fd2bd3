// Win32 only: the console's kind and code page.
#include "platform/Console.h"

#include <initializer_list>
#include <io.h>
#include <windows.h>

namespace DetectHost
{
namespace Console
{
bool IsTerminal(std::FILE* stream)
{
    // A console handle answers GetConsoleMode; a file or a pipe does not.
    DWORD mode = 0;
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

void UseUtf8Output()
{
    SetConsoleOutputCP(CP_UTF8);
    // Colours and the progress line are escape sequences; consoles since Windows 10 show them
    // when asked.
    for (const DWORD which : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE})
    {
        const HANDLE handle = GetStdHandle(which);
        DWORD mode = 0;
        if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0)
            SetConsoleMode(handle, mode | 0x0004 /* ENABLE_VIRTUAL_TERMINAL_PROCESSING */);
    }
}
}  // namespace Console
}  // namespace DetectHost
