#include "platform/SystemText.h"

#include "Utf8.h"

#include <climits>
#include <filesystem>
#include <unistd.h>

namespace DetectHost
{
namespace SystemText
{
std::string ToUtf8(const std::string& text)
{
    return ReplaceInvalidUtf8(text);
}

// The environment (LC_ALL, LC_MESSAGES, LANG) is where these systems keep it.
std::string UserInterfaceLanguage()
{
    return std::string();
}

std::string ProgramDirectory()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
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
