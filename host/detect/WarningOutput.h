#pragma once

#include "detectionapi/log/ILogOutput.h"

namespace DetectHost
{
/// A log output that shows the library's warnings (level 2: a module's identity taken by another
/// module, a result an interpreter let escape) on standard error, as "detect: warning: <text>",
/// whether or not a log file is written.
class WarningOutput : public Log::ILogOutput
{
public:
    void Write(int level, const char* source, const std::time_t* time, const char* text) override;
};
}  // namespace DetectHost
