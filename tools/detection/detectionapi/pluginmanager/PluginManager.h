#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/pluginmanager/SearchPattern.h"

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace PluginManagerAPI
{
class IPlugin;
class IPluginDescriptor;
class PluginID;
class PluginIterator;
struct LoadedModule;
struct VisitedDirectories;
namespace Internal
{
struct ModuleAccess;
}

/// The generic half of plug-in handling: finds module files by search patterns, loads each module
/// and checks its interface, registers the descriptors it offers under their identities, lets its
/// users walk them, and at the end releases the descriptors and frees the modules. Derived managers
/// supply the search patterns and their verdict on failed loads.
class DETECTIONAPI_EXPORT PluginManager
{
public:
    /// The outcome of one module file, passed to `OnEndLoadDLL`.
    enum Error : int
    {
        NoError = 0,             ///< loaded (also when none of its descriptors was accepted)
        NoInterface = 1,         ///< "GetPluginManagerAPIInterface" returned null
        LoadDeclined = 2,        ///< `OnBeginLoadDLL` answered true; the file was not loaded
        LoadLibraryFailed = 4,   ///< the file could not be loaded as a module
        EntryPointNotFound = 5,  ///< the module does not export "GetPluginManagerAPIInterface"
        APIVersionMismatch = 6   ///< `GetAPIVersion` did not answer 110
    };

    /// What `OnEndLoadDLL` tells the scan to do next.
    enum ErrorResponse : int
    {
        Continue = 0,  ///< go on with the next file
        Retry = 1,     ///< handle the same file again
        Abort = 3      ///< stop the whole `Load`
    };

    PluginManager();
    PluginManager(const PluginManager&) = delete;
    PluginManager& operator=(const PluginManager&) = delete;

    /// Forgets object: a registered descriptor leaves the registrations (the last one takes its
    /// place), and the record of a module whose interface it is is dropped in place. Called back by
    /// the destructor of a plug-in side object; null and unknown objects are ignored.
    virtual void UnregisterPlugin(IPlugin* object);
    /// Unloads everything (`Unload`).
    virtual ~PluginManager();

    /// Scans every search pattern in order (asking `GetSearchPatterns` for them while there are
    /// none), loading and registering what it finds, until a pattern's scan is aborted. Always 0.
    int Load();
    /// Detaches from and releases every registered descriptor, then shuts down and frees every
    /// loaded module. The search patterns stay. Always true.
    bool Unload();
    /// Registers descriptor unless it is null or its identity is already registered here.
    bool RegisterPlugin(IPluginDescriptor* descriptor);
    /// Whether a descriptor with this identity is registered.
    bool IsPluginRegistered(PluginID id);
    /// A new iterator over the registered descriptors, the caller's until `ReleaseIterator`.
    PluginIterator* CreateIterator();
    /// Destroys an iterator made by this manager; null is ignored.
    void ReleaseIterator(PluginIterator* iterator);
    /// A new iterator positioned on the descriptor with this identity (the caller's until
    /// `ReleaseIterator`), or null, with nothing allocated, when none is registered.
    PluginIterator* FindPlugin(const PluginID& id);

protected:
    /// Adds the places to scan to list; asked at a `Load` while the manager has none. Adds nothing.
    virtual void GetSearchPatterns(SearchPatternList& list);
    /// Asked before a file found by the scan is loaded: true declines it (`LoadDeclined`).
    /// Answers false.
    virtual bool OnBeginLoadDLL(std::string path);
    /// Told the outcome of one file; the answer steers the scan. Answers `Continue`.
    virtual ErrorResponse OnEndLoadDLL(std::string path, Error error);

    /// The directory of the library's own file (not the host's), without a trailing separator:
    /// where derived managers look for the shipped modules.
    static std::string GetLibraryDirectory();
    /// Appends to list one recursive pattern with the file pattern for every folder that the
    /// environment variable DETECTIONAPI_PLUGIN_PATH names (a path list like PATH, empty elements
    /// skipped), in its order; nothing when it is not set. Derived managers add these after the
    /// library's own directory, so a shipped module keeps its identities. The variable is trusted
    /// input, like the loader's own search path.
    static void AddPluginPathPatterns(SearchPatternList& list, const std::string& pattern);

private:
    friend class PluginIterator;
    friend struct Internal::ModuleAccess;

    ErrorResponse LoadDirectory(const std::string& directory, const std::string& pattern, bool recursive,
                                VisitedDirectories& visited);
    Error LoadDLL(const std::string& path);
    void ReleaseModules();
    void RemoveRegistration(std::size_t position);

    SearchPatternList m_SearchPatterns;
    std::vector<IPluginDescriptor*> m_Plugins;
    std::vector<std::unique_ptr<LoadedModule>> m_Modules;

    // Indexes beside the ordered sequences, so that registering and removing do not walk them.
    std::vector<unsigned int> m_PluginIds;  // the identity value of each entry of m_Plugins
    std::unordered_map<unsigned int, std::size_t> m_PluginPositionsById;
    std::unordered_map<const IPlugin*, std::size_t> m_PluginPositionsByObject;
    std::unordered_map<const IPlugin*, std::size_t> m_ModulePositions;
};
}  // namespace PluginManagerAPI
