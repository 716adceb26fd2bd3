#pragma once

namespace Detection
{
class RequestWriter;
}

/// The optional hooks of a plug-in module, beside its main entry point. A module offers them by
/// exporting, undecorated like "GetPluginManagerAPIInterface",
///
///     extern "C" DETECTIONAPI_PLUGIN_EXPORT const DetectionModuleExtensions* DetectionModuleExtensionsEntry();
///
/// which returns a table that lives as long as the module (a static object). The library resolves
/// it by name when it keeps the module loaded; a module without it, a null table or a null field
/// is a module without that hook. Fields are only ever added at the end: the library reads a
/// field only when structSize, as the module was built, covers it.
struct DetectionModuleExtensions
{
    /// sizeof(DetectionModuleExtensions) as the module was built.
    unsigned structSize;
    /// Interpreter modules: writes what the module's requirements ask the tests for, as
    /// "request.<name>" keys (RequestWriter). Called in Run (and so in BlindRun) after the result
    /// database is cleared and before any test runs, the interpreter instances having been made
    /// as PrepareInterpreters makes them, so the thresholds a host set are in effect.
    void (*writeRequests)(Detection::RequestWriter& writer);
    /// Called when the module loads, when the host set a settings scope: the scope's name.
    void (*setSettingsScope)(const char* scope);
    /// Interpreter modules: called when an application is released, before it unloads its
    /// modules, with the address of its requirement list as the module's Interpret received it.
    /// The records the module made for that application may go now: no one holds them any more,
    /// while the module itself may stay loaded for other applications of the process.
    void (*releaseRecords)(const void* requirementList);
};

/// The type of the entry point "DetectionModuleExtensionsEntry".
using DetectionModuleExtensionsEntryFunction = const DetectionModuleExtensions* (*)();
