/*
 * Tests access by really opening the file and closing it at once, without reading or writing any
 * data; reason is set only on failure.
 */
#include "LogFileCheck.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace DetectHost
{
bool CanWriteLogFile(const std::string& path, std::string& reason)
{
    // Cleared so that a leftover error is not reported as this call's reason.
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (file == nullptr)
    {
        reason = errno != 0 ? std::strerror(errno) : "it cannot be opened";
        return false;
    }
    std::fclose(file);
    return true;
}

bool CanReadFile(const std::string& path, std::string& reason)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // A missing path passes on to fopen, which supplies the reason.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    {
        reason = "it is not a regular file";
        return false;
    }
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
    {
        reason = errno != 0 ? std::strerror(errno) : "it cannot be opened";
        return false;
    }
    std::fclose(file);
    return true;
}
}  // namespace DetectHost
