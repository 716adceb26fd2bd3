#include "../MemoryInfo.h"

#include <windows.h>

namespace SystemTests
{
MemoryInfo MeasureMemory()
{
    constexpr DWORDLONG MiB = 1024 * 1024;
    MemoryInfo info;
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status))
        return info;
    info.totalMiB = status.ullTotalPhys / MiB;
    info.availableMiB = status.ullAvailPhys / MiB;
    // The page file sizes are not told apart from the commit limit here (it holds the physical
    // memory as well), so the swap fields stay empty.
    return info;
}
}  // namespace SystemTests
