/*
 * Finds the user's home directory in the environment, trying USERPROFILE first and HOMEDRIVE
 * joined to HOMEPATH second.
 */
#include "../StorageInfo.h"

#include <cstdlib>

namespace SystemTests
{
std::optional<std::string> HomeDirectory(std::string* whyMissing)
{
    if (const char* profile = std::getenv("USERPROFILE"); profile != nullptr && profile[0] != '\0')
        return std::string(profile);
    const char* drive = std::getenv("HOMEDRIVE");
    const char* path = std::getenv("HOMEPATH");
    // C: and \Users\x join to C:\Users\x; an empty path would leave a bare drive.
    if (drive != nullptr && path != nullptr && path[0] != '\0')
        return std::string(drive) + path;
    if (whyMissing != nullptr)
        *whyMissing = "neither USERPROFILE nor HOMEDRIVE and HOMEPATH are set";
    return std::nullopt;
}
}  // namespace SystemTests
