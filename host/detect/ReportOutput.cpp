/*
 * Delivers a finished text to a file or to standard output and reports success only after the
 * buffered bytes were flushed without error. The file route fills a temporary sibling and renames
 * it over the target; the stream route writes, flushes and keeps the errno of the first step that
 * failed.
 */
#include "ReportOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

namespace DetectHost
{
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& error)
{
    const std::filesystem::path target(path);
    std::filesystem::path temporary = target;
    temporary.replace_filename("." + target.filename().string() + "." + std::to_string(std::random_device{}()) +
                               ".tmp");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing flushes what is still buffered, so a disk that fills up late shows in the state
        // tested next, before the rename can replace the good file.
        out.close();
        if (!out)
        {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::error_code renamed;
    std::filesystem::rename(temporary, target, renamed);
    if (renamed)
    {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        error = "cannot replace " + path + ": " + renamed.message();
        return false;
    }
    return true;
}

bool WriteStandardOutput(const std::string& text, std::string* reason)
{
    errno = 0;
    bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // The first failure's reason: the flush that follows may set errno again.
    int error = written ? 0 : errno;
    if (std::fflush(stdout) != 0)
    {
        written = false;
        error = error != 0 ? error : errno;
    }
    // EIO stands in when the failing call left errno at 0, which would otherwise read as success.
    if (!written && reason != nullptr)
        *reason = std::strerror(error != 0 ? error : EIO);
    return written;
}
}  // namespace DetectHost
