// Directory search on POSIX: readdir, with the wildcard matching done here because the file
// system has none.
#include "detectionapi/platform/DirectorySearch.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace Platform
{
namespace
{
char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// '*' matches any run, '?' one character; letters match in either case, like the file search of
// a case-insensitive system, so "X.TST" is found by "*.tst".
bool MatchesPattern(const char* name, const char* pattern)
{
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name != '\0')
    {
        if (*pattern == '*')
        {
            starPattern = ++pattern;
            starName = name;
        }
        else if (*pattern != '\0' && (*pattern == '?' || LowerAscii(*pattern) == LowerAscii(*name)))
        {
            ++pattern;
            ++name;
        }
        else if (starPattern != nullptr)
        {
            pattern = starPattern;
            name = ++starName;
        }
        else
        {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

// Asked relative to the open directory, so only the entry's own name is looked up.
bool IsDirectoryEntry(int directory, const char* name)
{
    struct stat status{};
    return fstatat(directory, name, &status, 0) == 0 && S_ISDIR(status.st_mode);
}

// Name order regardless of the case of letters, as the usual Windows file systems list a folder;
// names equal but for case fall back to bytes, so the order is total.
bool ComesBefore(const DirectoryEntry& left, const DirectoryEntry& right)
{
    const auto lowerLess = [](char a, char b) {
        return static_cast<unsigned char>(LowerAscii(a)) < static_cast<unsigned char>(LowerAscii(b));
    };
    if (std::lexicographical_compare(left.name.begin(), left.name.end(), right.name.begin(), right.name.end(),
                                     lowerLess))
        return true;
    if (std::lexicographical_compare(right.name.begin(), right.name.end(), left.name.begin(), left.name.end(),
                                     lowerLess))
        return false;
    return left.name < right.name;
}

struct DirectoryCloser
{
    void operator()(DIR* directory) const { closedir(directory); }
};

void ReadEntries(DIR* stream, const std::string& pattern, std::vector<DirectoryEntry>& entries)
{
    while (const dirent* entry = readdir(stream))
    {
        if (!MatchesPattern(entry->d_name, pattern.c_str()))
            continue;
        bool isDirectory = entry->d_type == DT_DIR;
        // Links and file systems that do not report the type need a look at the target itself.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
            isDirectory = IsDirectoryEntry(dirfd(stream), entry->d_name);
        entries.push_back(DirectoryEntry{entry->d_name, isDirectory});
    }
    // readdir lists in whatever order the file system keeps; what is found first can decide which
    // of two modules keeps an identity, so the outcome must not depend on the machine.
    std::sort(entries.begin(), entries.end(), ComesBefore);
}

void FillIdentity(const struct stat& status, DirectoryIdentity& identity)
{
    identity.volume = static_cast<unsigned long long>(status.st_dev);
    identity.node = static_cast<unsigned long long>(status.st_ino);
}
}  // namespace

std::vector<DirectoryEntry> FindDirectoryEntries(const std::string& directory, const std::string& pattern)
{
    std::vector<DirectoryEntry> entries;
    const std::unique_ptr<DIR, DirectoryCloser> stream(opendir(directory.c_str()));
    if (stream)
        ReadEntries(stream.get(), pattern, entries);
    return entries;
}

bool MatchesDirectoryPattern(const std::string& name, const std::string& pattern)
{
    return MatchesPattern(name.c_str(), pattern.c_str());
}

bool GetDirectoryIdentity(const std::string& path, DirectoryIdentity& identity)
{
    struct stat status{};
    if (stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return false;
    FillIdentity(status, identity);
    return true;
}

bool ListDirectory(const std::string& directory, DirectoryListing& listing)
{
    listing.entries.clear();
    // The open directory tells its own identity: no separate look at the path beforehand.
    const std::unique_ptr<DIR, DirectoryCloser> stream(opendir(directory.c_str()));
    struct stat status{};
    if (!stream || fstat(dirfd(stream.get()), &status) != 0)
        return false;
    FillIdentity(status, listing.identity);
    ReadEntries(stream.get(), "*", listing.entries);
    return true;
}
}  // namespace Platform
