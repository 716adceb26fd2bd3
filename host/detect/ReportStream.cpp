/*
 * Sends report text to standard output in pieces and keeps the first failure in g_firstError,
 * which is never reset: FinishReport, called after the last WriteReport, still returns false when
 * an early piece failed but the final flush succeeds.
 */
#include "ReportStream.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace DetectHost
{
namespace
{
// The errno of the first failed write; 0 while none failed.
int g_firstError = 0;

void NoteFailure()
{
    if (g_firstError == 0)
        g_firstError = errno != 0 ? errno : EIO;
}
}  // namespace

void WriteReport(const std::string& text)
{
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
        NoteFailure();
}

bool FinishReport(std::string& reason)
{
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
        NoteFailure();
    if (g_firstError == 0)
        return true;
    reason = std::strerror(g_firstError);
    return false;
}
}  // namespace DetectHost
