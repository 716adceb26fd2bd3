#include "detectionapi/platform/LocalTime.h"

#include <time.h>

namespace Platform
{
bool LocalTime(std::time_t time, std::tm& result)
{
    // The runtime's reentrant form: its result is the caller's own.
    std::tm converted{};
    if (localtime_s(&converted, &time) != 0)
        return false;
    result = converted;
    return true;
}
}  // namespace Platform
