#include "detectionapi/pluginmanager/PluginManager.h"

#include "detectionapi/core/internal/LibraryLock.h"

#include "detectionapi/platform/DebugOutput.h"
#include "detectionapi/platform/DirectorySearch.h"
#include "detectionapi/platform/Module.h"
#include "detectionapi/platform/Paths.h"
#include "detectionapi/pluginmanager/IPluginDLL.h"
#include "detectionapi/pluginmanager/IPluginDescriptor.h"
#include "detectionapi/pluginmanager/ModuleExtensions.h"
#include "detectionapi/pluginmanager/PluginID.h"
#include "detectionapi/pluginmanager/PluginIterator.h"
#include "detectionapi/pluginmanager/internal/AsciiCase.h"
#include "detectionapi/pluginmanager/internal/LoadNotes.h"
#include "detectionapi/pluginmanager/internal/LoadedModule.h"
#include "detectionapi/pluginmanager/internal/ModuleAccess.h"
#include "detectionapi/pluginmanager/internal/SettingsScope.h"
#include "detectionapi/pluginmanager/internal/ModuleRegistry.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

namespace PluginManagerAPI
{
// The directories one pattern's scan has entered, so that a link back to an ancestor (or a second
// name of a directory already searched) cannot make the scan go round.
struct VisitedDirectories
{
    std::set<Platform::DirectoryIdentity> identities;

    bool Enter(const Platform::DirectoryIdentity& identity) { return identities.insert(identity).second; }
};

namespace
{
bool LessByName(const Platform::DirectoryEntry& left, const Platform::DirectoryEntry& right)
{
    return Internal::LessIgnoringCase(left.name, right.name);
}

// The sub-directories among a directory's entries in visiting order: byte-wise by the lower-cased
// path with its trailing separator. The paths themselves keep the case the file system tells
// apart, so two names that differ only by case are both visited where they are two directories.
std::vector<std::string> CollectSubdirectories(const std::string& directory,
                                               const std::vector<Platform::DirectoryEntry>& listing)
{
    std::set<std::pair<std::string, std::string>> ordered;
    for (const Platform::DirectoryEntry& entry : listing)
    {
        if (!entry.isDirectory || entry.name == "." || entry.name == "..")
            continue;
        const std::string path = Platform::AddTrailingSeparator(Platform::FoldPathCase(directory + entry.name));
        ordered.emplace(Internal::ToLowerAscii(path), path);
    }
    std::vector<std::string> paths;
    paths.reserve(ordered.size());
    for (const auto& item : ordered)
        paths.push_back(item.second);
    return paths;
}

// The texts files beside the module moduleName, from the listing of its directory:
// "<module>.ini", and "<module>.<lang>.ini" with a language of letters, digits, '_' or '-'.
LocalizationInternal::ModuleTextFiles TextFilesBeside(const std::string& directory, const std::string& moduleName,
                                                      const std::vector<Platform::DirectoryEntry>& listing)
{
    LocalizationInternal::ModuleTextFiles files;
    const std::string plain = Internal::ToLowerAscii(moduleName) + ".ini";
    const std::string stem = Internal::ToLowerAscii(moduleName) + ".";
    for (const Platform::DirectoryEntry& entry : listing)
    {
        if (entry.isDirectory)
            continue;
        const std::string name = Internal::ToLowerAscii(entry.name);
        if (name == plain)
        {
            files.plain = directory + entry.name;
            continue;
        }
        if (name.size() <= plain.size() || name.compare(0, stem.size(), stem) != 0 ||
            name.compare(name.size() - 4, 4, ".ini") != 0)
            continue;
        const std::string language = name.substr(stem.size(), name.size() - stem.size() - 4);
        if (language.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_-") == std::string::npos)
            files.languages.emplace_back(language, directory + entry.name);
    }
    return files;
}

std::string ClashWarning(unsigned int id, const std::string& name, const std::string& file, const std::string& origin)
{
    const std::string holder = origin.empty() ? std::string("a plugin the host registered")
                               : origin == file ? std::string("the same module")
                                                : origin;
    return "Plugin(ID=" + std::to_string(static_cast<int>(id)) + " Name=" + name + ") of " + file +
           " was not registered: " + holder + " already registered that ID";
}
}  // namespace

PluginManager::PluginManager() = default;

PluginManager::~PluginManager()
{
    const Detection::LibraryLock lock;
    Unload();
    Internal::LoadNotes::Forget(this);
}

void PluginManager::GetSearchPatterns(SearchPatternList&) {}

bool PluginManager::OnBeginLoadDLL(std::string)
{
    return false;
}

PluginManager::ErrorResponse PluginManager::OnEndLoadDLL(std::string, Error)
{
    return Continue;
}

std::string PluginManager::GetLibraryDirectory()
{
    return Platform::RemoveFileName(Platform::GetOwnModuleFileName());
}

int PluginManager::Load()
{
    const Detection::LibraryLock lock;
    if (m_SearchPatterns.IsEmpty())
        GetSearchPatterns(m_SearchPatterns);
    for (unsigned int i = 0; i < m_SearchPatterns.GetCount(); ++i)
    {
        const SearchPattern& pattern = m_SearchPatterns.GetAt(i);
        VisitedDirectories visited;
        if (LoadDirectory(pattern.GetDirectory(), pattern.GetPattern(), pattern.IsRecursive(), visited) == Abort)
            break;
    }
    return 0;
}

PluginManager::ErrorResponse PluginManager::LoadDirectory(const std::string& directory, const std::string& pattern,
                                                          bool recursive, VisitedDirectories& visited)
{
    // One listing answers for the modules and for the sub-directories, and its opening of the
    // directory for the directory's identity. A directory that cannot be read has no entries,
    // so there is nothing to search in it nor to go round in.
    Platform::DirectoryListing found;
    if (Platform::ListDirectory(directory, found) && !visited.Enter(found.identity))
        return Continue;
    const std::vector<Platform::DirectoryEntry>& listing = found.entries;

    // The loader's listing order is arbitrary, and the order decides which module keeps an
    // identity, so entries are handled in name order.
    std::vector<Platform::DirectoryEntry> entries;
    for (const Platform::DirectoryEntry& entry : listing)
        if (Platform::MatchesDirectoryPattern(entry.name, pattern))
            entries.push_back(entry);
    std::sort(entries.begin(), entries.end(), LessByName);

    ErrorResponse response = Continue;
    for (std::size_t i = 0; i < entries.size() && response != Abort;)
    {
        const std::string path = directory + entries[i].name;
        Error error = LoadDeclined;
        if (OnBeginLoadDLL(path))
            Internal::LoadNotes::Of(this).failure = "declined before it was loaded";
        else
        {
            const std::size_t kept = m_Modules.size();
            error = LoadDLL(path);
            // A module kept now brings the texts beside it, which this listing shows already.
            if (m_Modules.size() > kept && m_Modules.back())
                m_Modules.back()->texts = LocalizationInternal::ModuleTextsRegistration(
                    TextFilesBeside(directory, entries[i].name, listing));
        }
        response = OnEndLoadDLL(path, error);
        if (response != Abort && response != Retry)
            ++i;
    }
    if (response == Abort)
        return Abort;

    // Only a plain Continue for the last file leads on into the sub-directories; a response this
    // manager does not know moves on to the next file but stops the descent here.
    if (response != Continue)
        return Continue;
    for (const std::string& subdirectory : CollectSubdirectories(directory, listing))
    {
        if (LoadDirectory(subdirectory, pattern, recursive, visited) != Continue)
            return Abort;
    }
    return Continue;
}

PluginManager::Error PluginManager::LoadDLL(const std::string& path)
{
    Internal::LoadNotes& notes = Internal::LoadNotes::Of(this);
    notes.failure.clear();
    const Platform::ModuleHandle module = Platform::LoadModule(path, &notes.failure);
    if (module == nullptr)
        return LoadLibraryFailed;

    Internal::ModuleRegistry& registry = Internal::ModuleRegistry::Instance();
    if (registry.IsKeptBy(module, this))
    {
        // The loader handed out a module this manager already keeps: it has offered everything
        // already, so only the extra reference goes back.
        Platform::CloseModule(module);
        return NoError;
    }

    const auto entryPoint = reinterpret_cast<GetPluginManagerAPIInterfaceFunction>(
        Platform::FindModuleFunction(module, "GetPluginManagerAPIInterface"));
    if (entryPoint == nullptr)
    {
        Platform::CloseModule(module);
        notes.failure = "the module does not export GetPluginManagerAPIInterface";
        return EntryPointNotFound;
    }
    IPluginDLL* const pluginDLL = entryPoint();
    if (pluginDLL == nullptr)
    {
        Platform::CloseModule(module);
        notes.failure = "GetPluginManagerAPIInterface returned no interface";
        return NoInterface;
    }
    const unsigned int version = pluginDLL->GetAPIVersion();
    if (version != APIVersion)
    {
        Platform::CloseModule(module);
        notes.failure = "the module reports API version " + std::to_string(version) + ", this library takes " +
                        std::to_string(APIVersion);
        return APIVersionMismatch;
    }

    // The optional hooks are resolved like the main entry point.
    const auto extensionsEntry = reinterpret_cast<DetectionModuleExtensionsEntryFunction>(
        Platform::FindModuleFunction(module, "DetectionModuleExtensionsEntry"));
    const DetectionModuleExtensions* const extensions = extensionsEntry != nullptr ? extensionsEntry() : nullptr;

    // Another manager may use this very module already: it is initialized at its first load only,
    // and told the host's settings scope first, before it reads any setting.
    if (registry.Open(module))
    {
        const std::string& scope = Internal::SettingsScope();
        const auto scopeHook = extensions != nullptr ? Internal::SettingsScopeHook(*extensions) : nullptr;
        if (!scope.empty() && scopeHook != nullptr)
            scopeHook(scope.c_str());
        pluginDLL->Initialize();
    }

    unsigned int accepted = 0;
    const unsigned int count = pluginDLL->GetDescriptorCount();
    notes.currentFile = path;
    for (unsigned int i = 0; i < count; ++i)
    {
        if (RegisterPlugin(pluginDLL->GetDescriptor(i)))
            ++accepted;
    }
    notes.currentFile.clear();

    if (accepted > 0)
    {
        pluginDLL->AddManager(this);
        registry.Keep(module, this);
        m_ModulePositions[pluginDLL] = m_Modules.size();
        m_Modules.push_back(std::make_unique<LoadedModule>(LoadedModule{module, pluginDLL, extensions, {}}));
    }
    else
    {
        if (registry.Release(module, this))
            pluginDLL->ShutDown();
        Platform::CloseModule(module);
    }
    return NoError;
}

bool PluginManager::RegisterPlugin(IPluginDescriptor* descriptor)
{
    const Detection::LibraryLock lock;
    if (descriptor == nullptr)
        return false;
    const unsigned int id = descriptor->GetPluginID().GetValue();
    Internal::LoadNotes& notes = Internal::LoadNotes::Of(this);
    if (IsPluginRegistered(id))
    {
        const std::string name = descriptor->GetName();
        Platform::WriteDebugOutput("Failed to register plugin: " + name +
                                   "(A plugin with the same PluginID is already registered.)\n");
        // A module offering an identity already taken silently loses it; its user is told, with
        // both files, because which one wins decides whose results a run has.
        if (!notes.currentFile.empty())
            notes.warnings.push_back(ClashWarning(id, name, notes.currentFile, notes.OriginOf(id)));
        return false;
    }
    notes.NoteOrigin(id);
    descriptor->AddManager(this);
    m_PluginPositionsById.emplace(id, m_Plugins.size());
    m_PluginPositionsByObject.emplace(descriptor, m_Plugins.size());
    m_Plugins.push_back(descriptor);
    m_PluginIds.push_back(id);
    Platform::WriteDebugOutput(std::string("Registered plugin: ") + descriptor->GetName() + "\n");
    return true;
}

bool PluginManager::IsPluginRegistered(PluginID id)
{
    const Detection::LibraryLock lock;
    return m_PluginPositionsById.count(id.GetValue()) != 0;
}

PluginIterator* PluginManager::CreateIterator()
{
    const Detection::LibraryLock lock;
    return new PluginIterator(*this, 0);
}

void PluginManager::ReleaseIterator(PluginIterator* iterator)
{
    const Detection::LibraryLock lock;
    delete iterator;
}

PluginIterator* PluginManager::FindPlugin(const PluginID& id)
{
    const Detection::LibraryLock lock;
    const auto found = m_PluginPositionsById.find(id.GetValue());
    if (found == m_PluginPositionsById.end())
        return nullptr;
    return new PluginIterator(*this, static_cast<unsigned int>(found->second));
}

void PluginManager::UnregisterPlugin(IPlugin* object)
{
    const Detection::LibraryLock lock;
    if (object == nullptr)
        return;
    const auto registration = m_PluginPositionsByObject.find(object);
    if (registration != m_PluginPositionsByObject.end())
        RemoveRegistration(registration->second);

    // The record is dropped in place: this runs while ReleaseModules walks the records.
    const auto module = m_ModulePositions.find(object);
    if (module != m_ModulePositions.end())
    {
        m_Modules[module->second].reset();
        m_ModulePositions.erase(module);
    }
}

void PluginManager::RemoveRegistration(std::size_t position)
{
    const std::size_t last = m_Plugins.size() - 1;
    m_PluginPositionsById.erase(m_PluginIds[position]);
    m_PluginPositionsByObject.erase(m_Plugins[position]);
    if (position != last)
    {
        // The last descriptor takes the removed one's place.
        m_Plugins[position] = m_Plugins[last];
        m_PluginIds[position] = m_PluginIds[last];
        m_PluginPositionsById[m_PluginIds[position]] = position;
        m_PluginPositionsByObject[m_Plugins[position]] = position;
    }
    m_Plugins.pop_back();
    m_PluginIds.pop_back();
}

bool PluginManager::Unload()
{
    const Detection::LibraryLock lock;
    Platform::WriteDebugOutput("Unloading plugins...\n");
    // Detached first, so that a descriptor destroying itself in Release does not call back.
    for (std::size_t i = 0; i < m_Plugins.size(); ++i)
    {
        IPluginDescriptor* const descriptor = m_Plugins[i];
        descriptor->RemoveManager(this);
        descriptor->Release();
    }
    m_Plugins.clear();
    m_PluginIds.clear();
    m_PluginPositionsById.clear();
    m_PluginPositionsByObject.clear();

    ReleaseModules();
    m_Modules.clear();
    m_ModulePositions.clear();
    return true;
}

void PluginManager::ReleaseModules()
{
    Internal::ModuleRegistry& registry = Internal::ModuleRegistry::Instance();
    for (std::size_t i = 0; i < m_Modules.size(); ++i)
    {
        if (!m_Modules[i])
            continue;
        const Platform::ModuleHandle module = m_Modules[i]->module;
        IPluginDLL* const pluginDLL = m_Modules[i]->pluginDLL;

        const bool last = registry.Release(module, this);
        if (last)
            pluginDLL->ShutDown();
        else
            pluginDLL->RemoveManager(this);  // the module lives on: its interface must not call back here later

        Platform::WriteDebugOutput("Releasing " + Platform::GetModulePath(module) + ".\n");
        // Freeing the last reference destroys the interface, whose destructor calls
        // UnregisterPlugin and so drops this record.
        Platform::CloseModule(module);

        if (m_Modules[i])
        {
            // The interface was not destroyed (another reference keeps the module loaded): it
            // must not call back into this manager when it finally goes.
            pluginDLL->RemoveManager(this);
            m_ModulePositions.erase(pluginDLL);
            m_Modules[i].reset();
        }
    }
}
}  // namespace PluginManagerAPI

namespace PluginManagerAPI
{
namespace Internal
{
std::vector<const DetectionModuleExtensions*> ModuleAccess::Extensions(const PluginManager& manager)
{
    std::vector<const DetectionModuleExtensions*> tables;
    for (const std::unique_ptr<LoadedModule>& module : manager.m_Modules)
        if (module && module->extensions != nullptr)
            tables.push_back(module->extensions);
    return tables;
}
}  // namespace Internal
}  // namespace PluginManagerAPI
