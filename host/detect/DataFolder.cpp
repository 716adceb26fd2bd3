#include "DataFolder.h"

#include "platform/SystemText.h"

#include <filesystem>
#include <system_error>

namespace DetectHost
{
std::string DataFolder()
{
    const std::string program = SystemText::ProgramDirectory();
    if (program.empty())
        return std::string();
    // DETECT_DATA_FOLDER: the data folder relative to the program's folder, from the install
    // layout the build was configured with.
    return (std::filesystem::path(program) / DETECT_DATA_FOLDER).lexically_normal().string();
}

std::string DataFile(const std::string& name)
{
    const std::string folder = DataFolder();
    std::error_code error;
    if (!folder.empty() && std::filesystem::exists(std::filesystem::path(folder) / name, error))
        return (std::filesystem::path(folder) / name).string();
    const std::string program = SystemText::ProgramDirectory();
    return program.empty() ? name : (std::filesystem::path(program) / name).string();
}
}  // namespace DetectHost
