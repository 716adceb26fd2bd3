#include "../Environment.h"

#include <stdlib.h>

namespace DetectHost
{
namespace Environment
{
// The C runtime's copy and the process's own block both: _putenv_s sets both.
void SetDefault(const char* name, const char* value)
{
    if (getenv(name) == nullptr)
        _putenv_s(name, value);
}
}  // namespace Environment
}  // namespace DetectHost
