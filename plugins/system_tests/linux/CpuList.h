#pragma once

#include <string>
#include <vector>

namespace SystemTests::Linux
{
/// The processor numbers of a kernel CPU list such as "0-3,8,10-11" (the form of
/// /sys/devices/system/cpu/online), ascending and without repeats. A malformed or reversed
/// range makes the whole list empty: a half-read list would count the wrong processors.
std::vector<unsigned int> ParseCpuList(const std::string& text);

/// The processor numbers of a kernel CPU mask such as "00000000,0000f0f0" (32-bit hexadecimal
/// words, most significant first; bit n is processor n), ascending. Empty when malformed.
std::vector<unsigned int> ParseCpuMask(const std::string& text);

/// The processors of both lists, ascending (both must be ascending).
std::vector<unsigned int> Intersect(const std::vector<unsigned int>& a, const std::vector<unsigned int>& b);
}  // namespace SystemTests::Linux
