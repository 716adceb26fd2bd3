#include "DataFolder.h"

#include <filesystem>

namespace DetectHost
{
std::string DataFolder()
{
    const std::filesystem::path program = ProgramPath();
    if (program.empty())
        return std::string();
    // DETECT_DATA_FOLDER: the data folder relative to the program's folder, from the install
    // layout the build was configured with.
    return (program.parent_path() / DETECT_DATA_FOLDER).lexically_normal().string();
}

std::string InstalledLocalizationFile()
{
    const std::string folder = DataFolder();
    if (folder.empty())
        return std::string();
    const std::filesystem::path file = std::filesystem::path(folder) / "interpreter_local.ini";
    std::error_code error;
    return std::filesystem::is_regular_file(file, error) ? file.string() : std::string();
}
}  // namespace DetectHost
