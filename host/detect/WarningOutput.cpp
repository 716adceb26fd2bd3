#include "WarningOutput.h"

#include "platform/SystemText.h"

#include "detectionapi/core/Utf8.h"
#include "detectionapi/interpretation/Information.h"
#include "detectionapi/interpretation/RecordDescription.h"

#include <cstdio>
#include <set>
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

namespace
{
// A plug-in's text on a terminal: valid UTF-8, and no control character that could move the
// cursor or change colours.
std::string Printable(const std::string& text)
{
    std::string line = Detection::ReplaceInvalidUtf8(SystemText::ToUtf8(text));
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    return line;
}
}  // namespace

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
