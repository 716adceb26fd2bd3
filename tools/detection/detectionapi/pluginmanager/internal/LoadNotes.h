#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace PluginManagerAPI
{
class PluginManager;

namespace Internal
{
/// What a manager learns while it loads, kept beside it rather than in it: the manager is an
/// exported class whose layout hosts and plug-ins are built against. One record per manager,
/// made at its first use and dropped by the manager's destructor (Forget).
struct LoadNotes
{
    /// Why the last file failed to load, in words; empty after a file that loaded.
    std::string failure;
    /// The file being loaded, while its descriptors are registered; empty otherwise.
    std::string currentFile;
    /// Warnings not yet taken: identities refused because another file registered them first.
    std::vector<std::string> warnings;

    /// The record of manager.
    static LoadNotes& Of(const PluginManager* manager);
    /// Drops the record of manager, if it has one.
    static void Forget(const PluginManager* manager);

    /// Remembers that the identity id, registered now, came from the current file.
    void NoteOrigin(unsigned int id);
    /// The file that registered id, or empty when a host registered it directly or it is unknown.
    std::string OriginOf(unsigned int id) const;
    /// Hands the warnings over and forgets them.
    std::vector<std::string> TakeWarnings();

private:
    std::unordered_map<unsigned int, std::string> m_Origins;
};
}  // namespace Internal
}  // namespace PluginManagerAPI
