#pragma once

#include <string>
#include <vector>

namespace SystemTests::Linux
{
/// The processor numbers of a kernel CPU list such as "0-3,8,10-11" (the form of
/// /sys/devices/system/cpu/online), ascending and without repeats. A malformed or reversed
/// range makes the whole list empty: a half-read list would count the wrong processors.
std::vector<unsigned int> ParseCpuList(const std::string& text);
}  // namespace SystemTests::Linux
