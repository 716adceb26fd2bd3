/*
 * Asks Windows for its cache records and returns the size in bytes of the largest data or unified
 * cache at the highest level, or 0 when the query fails.
 */
#include "../CacheSize.h"

#include <windows.h>

#include <vector>

namespace BenchmarkTests
{
std::uint64_t LastLevelCacheBytes()
{
    DWORD size = 0;
    // With no buffer this call fails but leaves the needed byte count in size.
    GetLogicalProcessorInformationEx(RelationCache, nullptr, &size);
    if (size == 0 || size > (1u << 24))
        return 0;
    std::vector<unsigned char> buffer(size);
    auto* first = reinterpret_cast<SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX*>(buffer.data());
    if (!GetLogicalProcessorInformationEx(RelationCache, first, &size))
        return 0;
    BYTE level = 0;
    std::uint64_t bytes = 0;
    // Records vary in length, so each one's Size leads to the next; a Size of 0 would never
    // advance and ends the walk.
    for (DWORD offset = 0; offset + sizeof(LOGICAL_PROCESSOR_RELATIONSHIP) + sizeof(DWORD) <= size;)
    {
        const auto* entry = reinterpret_cast<const SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX*>(buffer.data() + offset);
        if (entry->Size == 0 || offset + entry->Size > size)
            break;
        if (entry->Relationship == RelationCache && entry->Cache.Type != CacheInstruction && entry->Cache.Level >= level)
        {
            if (entry->Cache.Level > level || entry->Cache.CacheSize > bytes)
                bytes = entry->Cache.CacheSize;
            level = entry->Cache.Level;
        }
        offset += entry->Size;
    }
    return bytes;
}
}  // namespace BenchmarkTests
