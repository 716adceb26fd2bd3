/*
 * Converts through the reentrant localtime_r.
 */
#include "detectionapi/platform/LocalTime.h"

#include <time.h>

namespace Platform
{
bool LocalTime(std::time_t time, std::tm& result)
{
    // Filled first, so a failed conversion never reaches the caller's result.
    std::tm converted{};
    if (localtime_r(&time, &converted) == nullptr)
        return false;
    result = converted;
    return true;
}
}  // namespace Platform
