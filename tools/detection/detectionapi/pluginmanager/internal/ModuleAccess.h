#pragma once

#include "detectionapi/pluginmanager/ModuleExtensions.h"

#include <cstddef>
#include <vector>

namespace PluginManagerAPI
{
class PluginManager;

namespace Internal
{
/// What the library reads of the modules a manager keeps, beyond their interfaces.
struct ModuleAccess
{
    /// The hook tables of the modules manager keeps loaded, in load order; modules without one
    /// are left out.
    static std::vector<const DetectionModuleExtensions*> Extensions(const PluginManager& manager);
};

/// Whether table, as its module was built, reaches to the end of the field at offset with size:
/// fields a module's older table lacks are never read.
inline bool HasField(const DetectionModuleExtensions& table, std::size_t offset, std::size_t size)
{
    return table.structSize >= offset + size;
}

/// The writeRequests hook of table, or null where the module has none.
inline auto WriteRequestsHook(const DetectionModuleExtensions& table) -> decltype(table.writeRequests)
{
    return HasField(table, offsetof(DetectionModuleExtensions, writeRequests), sizeof table.writeRequests)
               ? table.writeRequests
               : nullptr;
}

/// The setSettingsScope hook of table, or null where the module has none.
inline auto SettingsScopeHook(const DetectionModuleExtensions& table) -> decltype(table.setSettingsScope)
{
    return HasField(table, offsetof(DetectionModuleExtensions, setSettingsScope), sizeof table.setSettingsScope)
               ? table.setSettingsScope
               : nullptr;
}
/// The releaseRecords hook of table, or null where the module has none.
inline auto ReleaseRecordsHook(const DetectionModuleExtensions& table) -> decltype(table.releaseRecords)
{
    return HasField(table, offsetof(DetectionModuleExtensions, releaseRecords), sizeof table.releaseRecords)
               ? table.releaseRecords
               : nullptr;
}
}  // namespace Internal
}  // namespace PluginManagerAPI
