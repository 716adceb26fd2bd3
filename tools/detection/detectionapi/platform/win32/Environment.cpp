// The environment on Windows: lists of folders are ';'-separated, as in PATH. The process's own
// environment block is read, not the C runtime's copy of it, so that a variable the host set
// through the system is seen as well.
#include "detectionapi/platform/Environment.h"

#include <windows.h>

namespace Platform
{
bool GetEnvironmentText(const char* name, std::string& value)
{
    const DWORD needed = GetEnvironmentVariableA(name, nullptr, 0);
    if (needed == 0)
        return false;
    std::string text(needed, '\0');
    const DWORD length = GetEnvironmentVariableA(name, &text[0], needed);
    if (length == 0 || length >= needed)
        return false;  // gone or grown in between: taken as not set
    text.resize(length);
    value = text;
    return true;
}

char PathListSeparator()
{
    return ';';
}
}  // namespace Platform
