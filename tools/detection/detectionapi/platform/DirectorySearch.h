#pragma once

#include <string>
#include <vector>

namespace Platform
{
/// One entry found in a directory.
struct DirectoryEntry
{
    std::string name;  ///< the entry's own name, as stored
    bool isDirectory;  ///< whether it is a directory (a link counts as what it points to)
};

/// The entries of directory (ending with a separator) whose names match pattern, where '*' stands
/// for any run of characters and '?' for one, and letters match regardless of their case. Entries
/// of every kind, in name order with letters compared regardless of their case (names equal but
/// for case in byte order; on Windows as the file system lists them, which its usual file systems
/// keep in that order); none when the directory cannot be read.
std::vector<DirectoryEntry> FindDirectoryEntries(const std::string& directory, const std::string& pattern);

/// Whether name matches pattern as FindDirectoryEntries matches them, so that one listing of
/// "*" can answer for several patterns.
bool MatchesDirectoryPattern(const std::string& name, const std::string& pattern);

/// What tells one directory from another, whatever name reaches it.
struct DirectoryIdentity
{
    unsigned long long volume;
    unsigned long long node;
};

/// Whether two identities name the same directory.
inline bool operator==(const DirectoryIdentity& left, const DirectoryIdentity& right)
{
    return left.volume == right.volume && left.node == right.node;
}

/// A strict order of identities, so that they can be kept in a sorted set.
inline bool operator<(const DirectoryIdentity& left, const DirectoryIdentity& right)
{
    return left.volume != right.volume ? left.volume < right.volume : left.node < right.node;
}

/// Fills identity for the directory at path and answers true; false when path names no directory.
bool GetDirectoryIdentity(const std::string& path, DirectoryIdentity& identity);

/// A directory's identity together with all its entries.
struct DirectoryListing
{
    DirectoryIdentity identity;
    std::vector<DirectoryEntry> entries;  ///< as FindDirectoryEntries with the pattern "*" gives them
};

/// Fills listing for directory (ending with a separator) from one opening of it and answers true;
/// false, with no entries, when directory names no directory that can be read.
bool ListDirectory(const std::string& directory, DirectoryListing& listing);
}  // namespace Platform
