#pragma once

#include "detectionapi/log/ILogOutput.h"

#include <vector>

class Information;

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

/// Shows the note of every record that has one (contradicting settings, ...) on standard error,
/// as "detect: warning: <display name>: <note>", each text once, requirements first. The run
/// goes on: the note says how the record judged despite them.
void WarnRecordNotes(const std::vector<Information*>& requirements, const std::vector<Information*>& information);
}  // namespace DetectHost
