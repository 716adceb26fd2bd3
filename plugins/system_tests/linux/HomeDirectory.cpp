/*
 * Finds the user's home directory from a non-empty HOME, else from the user database entry of the
 * real user id.
 */
#include "../StorageInfo.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace SystemTests
{
std::optional<std::string> HomeDirectory(std::string* whyMissing)
{
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
        return std::string(home);
    // No HOME (a service, a cleared environment): ask the user database.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no limit to report, hence the fixed size.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct passwd entry;
    struct passwd* found = nullptr;
    // getpwuid_r also returns 0 when there is no such user, leaving found null.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr
        && found->pw_dir != nullptr && found->pw_dir[0] != '\0')
        return std::string(found->pw_dir);
    if (whyMissing != nullptr)
        *whyMissing = "no HOME and no home directory in the user database";
    return std::nullopt;
}
}  // namespace SystemTests
