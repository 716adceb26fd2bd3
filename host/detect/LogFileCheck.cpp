/*
 * Probes a log file by opening it in append mode and closing it at once.
 */
#include "LogFileCheck.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace DetectHost
{
bool CanWriteLogFile(const std::string& path, std::string& reason)
{
    // fopen need not set errno, so a stale value must not pose as the reason.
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
}  // namespace DetectHost
