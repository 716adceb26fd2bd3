#pragma once

#include "../MemoryInfo.h"

#include <string>

namespace SystemTests::Linux
{
/// The memory sizes of /proc/meminfo ("Key:   value kB" lines), converted to MiB. Kernels older
/// than 3.14 lack "MemAvailable"; then MemFree + Buffers + Cached stands in for it.
MemoryInfo ParseMemInfo(const std::string& text);
}  // namespace SystemTests::Linux
