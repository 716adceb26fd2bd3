// Profile strings on Windows: the system's private profile reader.
#include "detectionapi/platform/ProfileString.h"

#include "detectionapi/platform/win32/internal/FullPath.h"

#include <windows.h>

#include <limits>
#include <vector>

namespace Platform
{

std::string ReadProfileString(const std::string& section, const std::string& key, const std::string& defaultText,
                              std::size_t bufferSize, const std::string& path)
{
    if (bufferSize == 0)
        return std::string();
    if (bufferSize > std::numeric_limits<DWORD>::max())
        bufferSize = std::numeric_limits<DWORD>::max();
    // The system looks for a file name without a folder in the Windows folder; the file at path
    // is the one a relative path names from the current directory, as everywhere else.
    const std::string fullPath = Internal::FullPath(path);
    if (fullPath.empty())
        return defaultText.substr(0, bufferSize - 1);
    std::vector<char> buffer(bufferSize, '\0');
    const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultText.c_str(), buffer.data(),
                                                  static_cast<DWORD>(bufferSize), fullPath.c_str());
    return std::string(buffer.data(), length);
}

}  // namespace Platform
