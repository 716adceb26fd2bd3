/*
 * Normalises a scan location once, at construction, and keeps such locations in the order they
 * were added, which is the order Load scans them.
 */
#include "detectionapi/pluginmanager/SearchPattern.h"

#include "detectionapi/platform/Paths.h"
#include "detectionapi/pluginmanager/internal/AsciiCase.h"

#include <utility>

namespace PluginManagerAPI
{
// The trailing separator matters because the manager joins directory and file name by plain
// concatenation.
SearchPattern::SearchPattern(std::string directory, std::string pattern, bool recursive)
    : m_Directory(Platform::AddTrailingSeparator(Platform::FoldPathCase(std::move(directory)))),
      m_Pattern(Internal::ToLowerAscii(std::move(pattern))),
      m_Recursive(recursive)
{
}

const std::string& SearchPattern::GetDirectory() const
{
    return m_Directory;
}

const std::string& SearchPattern::GetPattern() const
{
    return m_Pattern;
}

bool SearchPattern::IsRecursive() const
{
    return m_Recursive;
}

void SearchPatternList::Add(const SearchPattern& pattern)
{
    m_Patterns.push_back(pattern);
}

unsigned int SearchPatternList::GetCount() const
{
    return static_cast<unsigned int>(m_Patterns.size());
}

bool SearchPatternList::IsEmpty() const
{
    return m_Patterns.empty();
}

// The index is not checked, and a later Add may invalidate the returned reference.
const SearchPattern& SearchPatternList::GetAt(unsigned int index) const
{
    return m_Patterns[index];
}
}  // namespace PluginManagerAPI
