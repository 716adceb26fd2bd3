#pragma once

#include <ctime>

namespace Platform
{
/// Converts a calendar time to the local broken-down time without touching shared state, so
/// that a caller on another thread cannot overwrite the result. False when the time cannot be
/// represented; the result is then left unchanged.
bool LocalTime(std::time_t time, std::tm& result);
}  // namespace Platform
