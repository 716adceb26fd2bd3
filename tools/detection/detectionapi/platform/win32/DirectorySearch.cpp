// Directory search on Windows: the system's file search, which matches names without regard to
// case, as the file system compares them.
#include "detectionapi/platform/DirectorySearch.h"

#include "detectionapi/platform/win32/internal/ScopedHandle.h"

#include <windows.h>
#include <shlwapi.h>

namespace Platform
{
namespace
{
using FindHandle = Internal::ScopedHandle<FindClose>;
using FileHandle = Internal::ScopedHandle<CloseHandle>;

bool IsDirectory(const std::string& directory, const WIN32_FIND_DATAA& found)
{
    // A link (a junction or a symbolic link) counts as what it points to.
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return PathIsDirectoryA((directory + found.cFileName).c_str()) != FALSE;
    return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
}  // namespace

std::vector<DirectoryEntry> FindDirectoryEntries(const std::string& directory, const std::string& pattern)
{
    std::vector<DirectoryEntry> entries;
    WIN32_FIND_DATAA found{};
    const FindHandle search(FindFirstFileA((directory + pattern).c_str(), &found));
    if (!search.IsValid())
        return entries;
    do
    {
        // The search matches the short 8.3 name of a file as well, so "*.tst" finds "x.tstbak"
        // through "XTSTBA~1.TST": only names that match the pattern themselves count.
        if (PathMatchSpecA(found.cFileName, pattern.c_str()))
            entries.push_back(DirectoryEntry{found.cFileName, IsDirectory(directory, found)});
    } while (FindNextFileA(search.Get(), &found));
    return entries;
}

bool MatchesDirectoryPattern(const std::string& name, const std::string& pattern)
{
    return PathMatchSpecA(name.c_str(), pattern.c_str()) != FALSE;
}

bool GetDirectoryIdentity(const std::string& path, DirectoryIdentity& identity)
{
    if (!PathIsDirectoryA(path.c_str()))
        return false;
    // Opening a directory needs the backup semantics flag; opening it for no access at all needs
    // no rights on it and shares it with everyone.
    const FileHandle directory(CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!directory.IsValid() || !GetFileInformationByHandle(directory.Get(), &information))
        return false;
    identity.volume = information.dwVolumeSerialNumber;
    identity.node = (static_cast<unsigned long long>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    return true;
}

bool ListDirectory(const std::string& directory, DirectoryListing& listing)
{
    listing.entries.clear();
    if (!GetDirectoryIdentity(directory, listing.identity))
        return false;
    listing.entries = FindDirectoryEntries(directory, "*");
    return true;
}
}  // namespace Platform
