#include "../DataFolder.h"

#include <filesystem>
#include <system_error>

namespace DetectHost
{
std::string ProgramPath()
{
    // The kernel's link names the program's file itself, also when it was started through a
    // symbolic link or from the PATH.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.string();
}
}  // namespace DetectHost
