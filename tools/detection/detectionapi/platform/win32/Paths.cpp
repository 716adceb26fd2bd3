// Paths on Windows: '\' separates, and names that differ only by case name the same file.
#include "detectionapi/platform/Paths.h"

#include <windows.h>
#include <shlwapi.h>

namespace Platform
{
char PathSeparator()
{
    return '\\';
}

std::string AddTrailingSeparator(std::string path)
{
    // The shell's function leaves an empty path empty and refuses paths of MAX_PATH or more;
    // both get their backslash here, by the same rule.
    if (path.empty() || path.size() + 2 > MAX_PATH)
    {
        if (path.empty() || path.back() != '\\')
            path += '\\';
        return path;
    }
    std::string buffer = path;
    buffer.resize(MAX_PATH, '\0');
    if (PathAddBackslashA(&buffer[0]) == nullptr)
        return path + '\\';
    buffer.resize(buffer.find('\0'));
    return buffer;
}

std::string RemoveFileName(const std::string& path)
{
    // The system takes '/' as a separator as well.
    const std::string::size_type last = path.find_last_of("\\/");
    return last == std::string::npos ? std::string() : path.substr(0, last);
}

std::string FoldPathCase(std::string path)
{
    // ASCII only, like the C locale's rule: a host's locale must not change which files match.
    for (char& c : path)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return path;
}
}  // namespace Platform
