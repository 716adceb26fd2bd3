// Win32 only: the console's kind and code page.
#include "platform/Console.h"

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
    // Colours are written as escape sequences; consoles since Windows 10 show them when asked.
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (output != INVALID_HANDLE_VALUE && GetConsoleMode(output, &mode) != 0)
        SetConsoleMode(output, mode | 0x0004 /* ENABLE_VIRTUAL_TERMINAL_PROCESSING */);
}
}  // namespace Console
}  // namespace DetectHost
