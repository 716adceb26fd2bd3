#include "../MemoryInfo.h"

#include "LinuxReaders.h"
#include "MemInfoText.h"
#include "SystemResultKeys.h"
#include "TextFiles.h"

namespace SystemTests
{
namespace Linux
{
MemoryInfo ReadMemory(const std::string& root)
{
    const std::string path = root + "/proc/meminfo";
    std::string failure;
    const std::optional<std::string> text = ReadTextFile(path, &failure);
    if (!text)
    {
        MemoryInfo info;
        info.missing.all = failure;
        return info;
    }
    MemoryInfo info = ParseMemInfo(*text);
    const struct
    {
        const char* key;
        const char* line;
        bool known;
    } fields[] = {{SystemKeys::MemoryTotalMiB, "MemTotal", info.totalMiB.has_value()},
                  {SystemKeys::MemoryAvailableMiB, "MemAvailable", info.availableMiB.has_value()},
                  {SystemKeys::SwapTotalMiB, "SwapTotal", info.swapTotalMiB.has_value()},
                  {SystemKeys::SwapFreeMiB, "SwapFree", info.swapFreeMiB.has_value()}};
    for (const auto& field : fields)
        if (!field.known)
            info.missing.Set(field.key, path + ": no " + field.line + " line in kB");
    return info;
}
}  // namespace Linux

MemoryInfo MeasureMemory()
{
    return Linux::ReadMemory(Linux::SystemRoot());
}
}  // namespace SystemTests
