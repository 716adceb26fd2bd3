/*
 * Looks through the cache entries sysfs lists for cpu0 and returns the size in bytes of the
 * largest one at the highest level. Entries without a readable level or size are skipped, and 0 is
 * returned when none is left.
 */
#include "../CacheSize.h"

#include "common/SystemRoot.h"
#include "common/linux/TextFiles.h"

namespace BenchmarkTests
{
std::uint64_t LastLevelCacheBytes()
{
    using namespace PluginCommon::Linux;
    const std::string folder = PluginCommon::SystemRoot() + "/sys/devices/system/cpu/cpu0/cache";
    std::uint64_t level = 0;
    std::uint64_t bytes = 0;
    for (const std::string& entry : ListDirectory(folder))
    {
        if (entry.compare(0, 5, "index") != 0)
            continue;
        const auto thisLevel = ReadNumber(folder + "/" + entry + "/level");
        const auto size = ReadFirstLine(folder + "/" + entry + "/size");
        if (!thisLevel || !size || size->empty())
            continue;
        // "32768K", "8M": the kernel writes the unit as a letter.
        std::string digits = Trim(*size);
        // Without a letter the number counts as bytes; "32768K" gives 32768 * 1024 = 33554432.
        std::uint64_t unit = 1;
        const char suffix = digits.empty() ? '\0' : digits.back();
        if (suffix == 'K' || suffix == 'M' || suffix == 'G')
        {
            unit = suffix == 'K' ? 1024ull : suffix == 'M' ? 1024ull * 1024 : 1024ull * 1024 * 1024;
            digits.pop_back();
        }
        const auto number = ParseNumber(digits);
        if (!number || *thisLevel < level)
            continue;
        // A higher level wins even with a smaller size; size decides only within one level, so the
        // listing order does not matter.
        if (*thisLevel > level || *number * unit > bytes)
            bytes = *number * unit;
        level = *thisLevel;
    }
    return bytes;
}
}  // namespace BenchmarkTests
