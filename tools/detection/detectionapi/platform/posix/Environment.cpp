// The environment on POSIX: lists of folders are ':'-separated, as in PATH and LD_LIBRARY_PATH.
#include "detectionapi/platform/Environment.h"

#include <cstdlib>

namespace Platform
{
bool GetEnvironmentText(const char* name, std::string& value)
{
    const char* const text = std::getenv(name);
    if (text == nullptr)
        return false;
    value = text;
    return true;
}

char PathListSeparator()
{
    return ':';
}
}  // namespace Platform
