/*
 * Asks the standard filesystem library for disk space and the working directory, turning failures
 * into empty values with a reason instead of exceptions.
 */
#include "StorageInfo.h"

#include <filesystem>
#include <system_error>

namespace SystemTests
{
namespace
{
constexpr std::uintmax_t MiB = 1024 * 1024;
}

StorageInfo MeasureStorage(const std::string& path)
{
    StorageInfo info;
    info.path = path;
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(path, error);
    // A failed query answers -1 in every field; an unknown field alone is -1 as well.
    constexpr std::uintmax_t unknown = static_cast<std::uintmax_t>(-1);
    if (error)
    {
        // Set for the whole group, since one failed query leaves both sizes empty.
        info.missing.all = path + ": " + error.message();
        return info;
    }
    // Each field is tested alone, so one unknown size does not discard the other; the division
    // drops any part of a MiB.
    if (space.capacity != unknown)
        info.totalMiB = space.capacity / MiB;
    if (space.available != unknown)
        info.freeMiB = space.available / MiB;
    return info;
}

std::optional<std::string> WorkingDirectory(std::string* whyMissing)
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::current_path(error);
    if (error || path.empty())
    {
        // The pointer is optional and is left untouched on success.
        if (whyMissing != nullptr)
            *whyMissing = "working directory: " + (error ? error.message() : std::string("empty"));
        return std::nullopt;
    }
    return path.string();
}
}  // namespace SystemTests
