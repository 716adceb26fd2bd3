/*
 * Gathers the hooks of the loaded modules before touching anything else, then readies the
 * interpreters and runs the hooks in the order gathered.
 */
#include "detectionapi/interpretation/internal/ModuleRequests.h"

#include "detectionapi/interpretation/InterpreterManager.h"
#include "detectionapi/interpretation/RequestWriter.h"
#include "detectionapi/pluginmanager/internal/ModuleAccess.h"

namespace InterpretationInternal
{
bool WriteModuleRequests(Detection::InterpreterManager& manager, Detection::IResultDatabase& database)
{
    namespace Internal = PluginManagerAPI::Internal;
    std::vector<void (*)(Detection::RequestWriter&)> hooks;
    for (const DetectionModuleExtensions* table : Internal::ModuleAccess::Extensions(manager))
        if (const auto hook = Internal::WriteRequestsHook(*table))
            hooks.push_back(hook);
    if (hooks.empty())
        return false;
    manager.PrepareInterpreters();
    Detection::RequestWriter writer(database);
    // The hooks share one database, so when two modules write the same name, both values are kept,
    // the earlier module's first.
    for (const auto hook : hooks)
        hook(writer);
    return true;
}
}  // namespace InterpretationInternal
