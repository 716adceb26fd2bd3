/*
 * Sets a default through setenv, whose overwrite flag 0 keeps existing values.
 */
#include "../Environment.h"

#include <stdlib.h>

namespace DetectHost
{
namespace Environment
{
void SetDefault(const char* name, const char* value)
{
    setenv(name, value, 0);
}
}  // namespace Environment
}  // namespace DetectHost
