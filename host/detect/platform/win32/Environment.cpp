/*
 * Gives an environment variable a value only where it is unset or empty, leaving others alone.
 */
#include "platform/Environment.h"

#include <stdlib.h>

namespace Environment
{
void SetDefault(const std::string& name, const std::string& value)
{
    const char* current = getenv(name.c_str());
    if (current == nullptr || current[0] == '\0')
        _putenv_s(name.c_str(), value.c_str());
}
}  // namespace Environment
