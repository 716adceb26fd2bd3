#pragma once

#include <string>
#include <vector>

namespace SystemTests::Linux
{
/// How many processors a list may name when the kernel does not say (kernel_max absent): the
/// largest NR_CPUS of the common distribution kernels.
constexpr unsigned int DefaultCpuLimit = 8192;

/// The processor numbers of a kernel CPU list such as "0-3,8,10-11" (the form of
/// /sys/devices/system/cpu/online), ascending and without repeats. A malformed or reversed
/// range, or a number of limit or more, makes the whole list empty: a half-read list would count
/// the wrong processors. Time and memory are linear in the text plus limit, whatever the ranges.
std::vector<unsigned int> ParseCpuList(const std::string& text, unsigned int limit = DefaultCpuLimit);

/// The processor numbers of a kernel CPU mask such as "00000000,0000f0f0" (32-bit hexadecimal
/// words, most significant first; bit n is processor n), ascending. Empty when malformed or when
/// it names a processor of limit or more.
std::vector<unsigned int> ParseCpuMask(const std::string& text, unsigned int limit = DefaultCpuLimit);

/// How many processors this kernel can number: kernel_max + 1 in cpuDirectory
/// (/sys/devices/system/cpu), else DefaultCpuLimit.
unsigned int KernelCpuLimit(const std::string& cpuDirectory);

/// The processors of both lists, ascending (both must be ascending).
std::vector<unsigned int> Intersect(const std::vector<unsigned int>& a, const std::vector<unsigned int>& b);
}  // namespace SystemTests::Linux
