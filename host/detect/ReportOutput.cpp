/*
 * Hands finished report text to a path through OutputFile, or to standard output through C stdio
 * with a flush.
 */
#include "ReportOutput.h"

#include "platform/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace DetectHost
{
bool WriteReportFile(const std::string& path, const std::string& text, std::string& error)
{
    return OutputFile::Write(path, text, error);
}

bool AcceptableReportPath(const std::string& path, std::string& error)
{
    return OutputFile::Acceptable(path, error);
}

bool WriteStandardOutput(const std::string& text, std::string* reason)
{
    errno = 0;
    bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // The first failure's reason: the flush that follows may set errno again.
    int error = written ? 0 : errno;
    // stdio may hold text back until now, so a full disk can first show here even after a complete
    // fwrite.
    if (std::fflush(stdout) != 0)
    {
        written = false;
        error = error != 0 ? error : errno;
    }
    // EIO stands in when a call failed and left errno at 0.
    if (!written && reason != nullptr)
        *reason = std::strerror(error != 0 ? error : EIO);
    return written;
}
}  // namespace DetectHost
