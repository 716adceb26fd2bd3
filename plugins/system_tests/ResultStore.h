#pragma once

#include "CpuInfo.h"
#include "DisplayInfo.h"
#include "MemoryInfo.h"
#include "OsInfo.h"
#include "StorageInfo.h"
#include "VirtualInfo.h"

#include <string>

namespace Detection
{
class IResultDatabase;
}

// Storing measurements under the keys of SystemResultKeys.h. What was not measured is not stored:
// an interpreter tells "unknown" from a value by the key's absence, and "unknown.<key>" holds why
// (UnknownReason.h).
namespace SystemTests
{
void StoreOs(Detection::IResultDatabase& database, const OsInfo& info);

/// family selects the feature table (CpuFeatures.h): one bool per known feature, and the present
/// ones as one blank-separated text. An empty family stores no architecture and no features.
void StoreCpu(Detection::IResultDatabase& database, const CpuInfo& info, const std::string& family);

void StoreMemory(Detection::IResultDatabase& database, const MemoryInfo& info);

/// system.virtual.machine and system.container, or why not.
void StoreVirtualMachine(Detection::IResultDatabase& database, const VirtualInfo& info);

/// cpu.virtualization.supported and cpu.virtualization.usable, or why not.
void StoreVirtualization(Detection::IResultDatabase& database, const VirtualizationInfo& info);

/// storage.system.partitions, or why it is unknown.
void StorePartitionStyle(Detection::IResultDatabase& database, const std::optional<std::string>& style,
                         const std::string& whyMissing);

/// which is the key part naming the directory: "home", "working" or "install".
void StoreStorage(Detection::IResultDatabase& database, const char* which, const StorageInfo& info);
/// A directory that could not be named: why, for each of its keys.
void StoreStorage(Detection::IResultDatabase& database, const char* which, std::nullopt_t, const std::string& reason);

/// Stores gpu.count and monitor.count, 0 when there is nothing, whenever the system was asked.
/// gpu.count counts the hardware adapters, which come first; software adapters follow, marked
/// gpu%u.software.
void StoreDisplays(Detection::IResultDatabase& database, const DisplayInfo& info);
}  // namespace SystemTests
