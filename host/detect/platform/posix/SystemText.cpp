#include "platform/SystemText.h"

#include "detectionapi/core/Utf8.h"

#include <climits>
#include <filesystem>
#include <unistd.h>

namespace DetectHost
{
namespace SystemText
{
std::string ToUtf8(const std::string& text)
{
    return Detection::ReplaceInvalidUtf8(text);
}

// The environment (LC_ALL, LC_MESSAGES, LANG) is where these systems keep it.
std::string UserInterfaceLanguage()
{
    return std::string();
}

std::string ProgramDirectory()
{
    // readlink itself rather than read_symlink, which first stats the link for a size that /proc
    // reports as 0. The kernel tells this link's target in at most a page, PATH_MAX bytes; a
    // result that fills the buffer would have been cut.
    char program[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof program)
        return std::string();
    return std::filesystem::path(std::string(program, static_cast<std::size_t>(length))).parent_path().string();
}

std::string HostName()
{
    char name[HOST_NAME_MAX + 1] = "";
    if (gethostname(name, sizeof name) != 0)
        return std::string();
    name[HOST_NAME_MAX] = '\0';
    return name;
}
}  // namespace SystemText
}  // namespace DetectHost
