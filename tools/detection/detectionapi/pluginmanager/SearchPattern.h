#pragma once

#include "detectionapi/Export.h"

#include <string>
#include <vector>

namespace PluginManagerAPI
{
/// Where a manager looks for module files: a directory, a file-name pattern and a recursion flag.
class DETECTIONAPI_EXPORT SearchPattern
{
public:
    /// Keeps the directory in the case the file system compares names in (lower-cased where case
    /// does not matter, unchanged where it does) with a separator at its end (an empty directory
    /// becomes a lone separator), and the pattern in lower case; file names match the pattern
    /// regardless of case.
    SearchPattern(std::string directory, std::string pattern, bool recursive);

    /// The directory, ending with a separator.
    const std::string& GetDirectory() const;
    /// The file-name pattern, lower-cased ('*' any run of characters, '?' one character).
    const std::string& GetPattern() const;
    /// The recursion flag, passed on unchanged (sub-directories are searched either way).
    bool IsRecursive() const;

private:
    std::string m_Directory;
    std::string m_Pattern;
    bool m_Recursive;
};

/// An ordered sequence of search patterns.
class DETECTIONAPI_EXPORT SearchPatternList
{
public:
    /// Appends pattern at the end.
    void Add(const SearchPattern& pattern);
    /// How many patterns the list holds.
    unsigned int GetCount() const;
    /// Whether the list holds no pattern.
    bool IsEmpty() const;
    /// The pattern at index, which must be below `GetCount()`.
    const SearchPattern& GetAt(unsigned int index) const;

private:
    std::vector<SearchPattern> m_Patterns;
};
}  // namespace PluginManagerAPI
