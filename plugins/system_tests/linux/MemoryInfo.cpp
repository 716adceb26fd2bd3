/*
 * Reads the memory and swap sizes from proc/meminfo and the memory limit from a cgroup view, and
 * records a reason for sizes it cannot give. ReadMemory uses the view it is handed or builds one
 * for the same root; MeasureMemory passes on whatever TakeCgroupView returns.
 */
#include "../MemoryInfo.h"

#include "Cgroups.h"
#include "LinuxReaders.h"
#include "MemInfoText.h"
#include "SystemResultKeys.h"
#include "common/SystemRoot.h"
#include "common/linux/TextFiles.h"

namespace SystemTests
{
namespace Linux
{
using PluginCommon::Linux::ReadTextFile;
using PluginCommon::Linux::SmallTextLimit;

MemoryInfo ReadMemory(const std::string& root, const CgroupView* cgroups)
{
    const std::string path = root + "/proc/meminfo";
    std::string failure;
    const std::optional<std::string> text = ReadTextFile(path, &failure, SmallTextLimit);
    MemoryInfo info = text ? ParseMemInfo(*text) : MemoryInfo{};
    const struct
    {
        const char* key;
        const char* line;
        bool known;
    } fields[] = {{SystemKeys::MemoryTotalMiB, "MemTotal", info.totalMiB.has_value()},
                  {SystemKeys::MemoryAvailableMiB, "MemAvailable", info.availableMiB.has_value()},
                  {SystemKeys::SwapTotalMiB, "SwapTotal", info.swapTotalMiB.has_value()},
                  {SystemKeys::SwapFreeMiB, "SwapFree", info.swapFreeMiB.has_value()}};
    // The reason tells a file that could not be read from one that was read but lacks the line.
    for (const auto& field : fields)
        if (!field.known)
            info.missing.Set(field.key, text ? path + ": no " + field.line + " line in kB" : failure);
    // Copies the reason for the missing total, so it must follow the loop that records it.
    if (!info.totalMiB)
        info.missing.Set(SystemKeys::MemoryUsableMiB, info.missing.For(SystemKeys::MemoryTotalMiB));
    // Held outside the if, so that the view lives as long as the pointer to it is used.
    const std::optional<CgroupView> own = cgroups == nullptr ? std::optional<CgroupView>(std::in_place, root) : std::nullopt;
    if (cgroups == nullptr)
        cgroups = &*own;
    // No limit, or one of 0, leaves limitMiB empty, and counts as missing only when the view was
    // refused something.
    if (const std::optional<std::uint64_t> limit = cgroups->MemoryLimitBytes(); limit && *limit > 0)
        info.limitMiB = *limit / (1024 * 1024);
    else if (!cgroups->Refused().empty())
    {
        // A limit that could not be looked for is unknown, and so is what it would have lowered.
        info.missing.Set(SystemKeys::MemoryLimitMiB, cgroups->Refused());
        info.missing.Set(SystemKeys::MemoryUsableMiB, cgroups->Refused());
    }
    return info;
}
}  // namespace Linux

MemoryInfo MeasureMemory()
{
    const std::string root = PluginCommon::SystemRoot();
    return Linux::ReadMemory(root, Linux::TakeCgroupView(root).get());
}
}  // namespace SystemTests
