#include "../MemoryInfo.h"

#include "LinuxReaders.h"
#include "MemInfoText.h"
#include "TextFiles.h"

namespace SystemTests
{
namespace Linux
{
MemoryInfo ReadMemory(const std::string& root)
{
    const std::optional<std::string> text = ReadTextFile(root + "/proc/meminfo");
    return text ? ParseMemInfo(*text) : MemoryInfo{};
}
}  // namespace Linux

MemoryInfo MeasureMemory()
{
    return Linux::ReadMemory("");
}
}  // namespace SystemTests
