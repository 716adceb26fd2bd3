// Paths on POSIX: '/' separates, and case makes another name.
#include "detectionapi/platform/Paths.h"

namespace Platform
{
char PathSeparator()
{
    return '/';
}

std::string AddTrailingSeparator(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

std::string RemoveFileName(const std::string& path)
{
    const std::string::size_type last = path.rfind('/');
    return last == std::string::npos ? std::string() : path.substr(0, last);
}

std::string FoldPathCase(std::string path)
{
    return path;
}
}  // namespace Platform
