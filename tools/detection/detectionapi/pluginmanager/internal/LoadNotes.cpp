#include "detectionapi/pluginmanager/internal/LoadNotes.h"

#include "detectionapi/core/internal/LibraryLock.h"

#include <map>
#include <utility>

namespace PluginManagerAPI
{
namespace Internal
{
namespace
{
// Never destroyed, because managers may be destroyed during the process's exit after any other
// static object.
std::map<const PluginManager*, LoadNotes>& AllNotes()
{
    static auto* const notes = new std::map<const PluginManager*, LoadNotes>();
    return *notes;
}
}  // namespace

LoadNotes& LoadNotes::Of(const PluginManager* manager)
{
    const Detection::LibraryLock lock;
    return AllNotes()[manager];
}

void LoadNotes::Forget(const PluginManager* manager)
{
    const Detection::LibraryLock lock;
    AllNotes().erase(manager);
}

void LoadNotes::NoteOrigin(unsigned int id)
{
    // Most registrations of a host's own descriptors come from no file: they cost nothing here.
    if (!currentFile.empty())
        m_Origins[id] = currentFile;
    else if (!m_Origins.empty())
        m_Origins.erase(id);
}

std::string LoadNotes::OriginOf(unsigned int id) const
{
    const auto found = m_Origins.find(id);
    return found == m_Origins.end() ? std::string() : found->second;
}

std::vector<std::string> LoadNotes::TakeWarnings()
{
    return std::exchange(warnings, {});
}
}  // namespace Internal
}  // namespace PluginManagerAPI
