#include "WarningOutput.h"

#include "TerminalText.h"
#include "platform/SystemText.h"

#include "detectionapi/interpretation/Information.h"
#include "detectionapi/interpretation/RecordDescription.h"

#include <cstdio>
#include <set>
#include <string>

namespace DetectHost
{
namespace
{
// A warning names module paths and plug-ins' texts: on a terminal they are escaped like every
// measured text, so that none can move the cursor, set a title or fake a line.
std::string Printable(const std::string& text)
{
    return TerminalSafe(SystemText::ToUtf8(text));
}
}  // namespace

void WarningOutput::Write(int level, const char*, const std::time_t*, const char* text)
{
    if (level != 2 || text == nullptr)
        return;
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    std::fprintf(stderr, "detect: warning: %s\n", Printable(line).c_str());
}


void WarnRecordNotes(const std::vector<Information*>& requirements, const std::vector<Information*>& information)
{
    std::set<std::string> told;
    for (const auto* records : {&requirements, &information})
        for (const Information* record : *records)
        {
            const RecordDescription* description = record != nullptr ? GetRecordDescription(*record) : nullptr;
            if (description == nullptr || description->note.empty())
                continue;
            const std::string line = Printable(record->GetDisplayString()) + ": " + Printable(description->note);
            if (told.insert(line).second)
                std::fprintf(stderr, "detect: warning: %s\n", line.c_str());
        }
}
}  // namespace DetectHost
