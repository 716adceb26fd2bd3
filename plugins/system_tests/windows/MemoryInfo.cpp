#include "../MemoryInfo.h"

#include "JobLimits.h"
#include "SystemResultKeys.h"

#include <windows.h>

#include <string>

namespace SystemTests
{
MemoryInfo MeasureMemory()
{
    constexpr DWORDLONG MiB = 1024 * 1024;
    MemoryInfo info;
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status))
    {
        info.missing.all = "GlobalMemoryStatusEx failed, error " + std::to_string(GetLastError());
        return info;
    }
    info.totalMiB = status.ullTotalPhys / MiB;
    info.availableMiB = status.ullAvailPhys / MiB;
    // The page file sizes are not told apart from the commit limit here (it holds the physical
    // memory as well), so the swap fields stay empty.
    info.missing.Set(SystemKeys::SwapTotalMiB, "page files are not told apart from the commit limit");
    info.missing.Set(SystemKeys::SwapFreeMiB, "page files are not told apart from the commit limit");
    if (const std::optional<std::uint64_t> limit = Windows::JobMemoryLimit())
        info.limitMiB = *limit / MiB;
    return info;
}
}  // namespace SystemTests
