/*
 * Passes on only log messages of level 2 that have a text, stripping their trailing line ends
 * because the output format adds its own.
 */
#include "WarningOutput.h"

#include <cstdio>
#include <string>

namespace DetectHost
{
void WarningOutput::Write(int level, const char*, const std::time_t*, const char* text)
{
    if (level != 2 || text == nullptr)
        return;
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    std::fprintf(stderr, "detect: warning: %s\n", line.c_str());
}
}  // namespace DetectHost
