/*
 * Turns the records of a run into commented profile levels. MeasuredRecords picks the records with
 * a usable parameter and value, LevelsOf makes levels and comments from them, ApplyLevels tries
 * each level on the parameter lists, and CommentedProfile sets the comments into the profile's
 * text. ApplyLevels shrinks the vector it is given, so CommentedProfile has to run after it for a
 * refused level to leave no comment behind.
 */
#include "MachineProfile.h"

#include "ReportModel.h"
#include "platform/SystemText.h"

#include "detectionapi/interpretation/Information.h"
#include "detectionapi/interpretation/RecordDescription.h"
#include "detectionapi/parameters/Profile.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace DetectHost
{
namespace
{
// ProfileValue adds quotes without escaping, so a quote or line break inside the value would end
// it early or spill onto another profile line.
bool Writable(const std::string& value)
{
    return value.find_first_of("\"\r\n") == std::string::npos;
}

std::string ProfileValue(const std::string& value)
{
    // A text with blanks (a feature list) is quoted, as the profile writer does.
    return value.empty() || value.find_first_of(" \t;#") != std::string::npos ? "\"" + value + "\"" : value;
}

// Folds ASCII letters only, so the result does not depend on the locale and the bytes of other
// UTF-8 characters stay as they are.
std::string Lowered(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}
}  // namespace

std::vector<MeasuredRecord> MeasuredRecords(const std::vector<Information*>& records, LevelChoice choice)
{
    std::vector<MeasuredRecord> measured;
    for (Information* record : records)
    {
        const RecordDescription* description = record == nullptr ? nullptr : GetRecordDescription(*record);
        if (description == nullptr)
            continue;
        MeasuredRecord entry;
        entry.parameter =
            choice == LevelChoice::Minimum ? description->minimumParameter : description->recommendedParameter;
        if (entry.parameter.empty())
            continue;
        // The value as a level is written comes first: a feature requirement's number is a count.
        if (!description->valueText.empty())
            entry.value = SystemText::ToUtf8(description->valueText);
        else if (description->number)
        {
            entry.value = NumberText(*description->number);
            entry.number = true;
        }
        if (entry.value.empty() || !Writable(entry.value))
            continue;
        entry.tag = SystemText::ToUtf8(record->GetTagName());
        entry.name = SystemText::ToUtf8(record->GetDisplayString());
        entry.unit = SystemText::ToUtf8(description->unit);
        // Kept within 0 to 99, so that the factor (100 - margin) / 100 in LevelsOf stays above
        // zero and never raises a figure.
        entry.marginPercent = std::clamp(description->variationPercent, 0, 99);
        entry.choice = choice;
        // The opposite level travels along because LevelsOf may have to move it to keep minimum
        // and recommended in order.
        entry.otherParameter =
            choice == LevelChoice::Minimum ? description->recommendedParameter : description->minimumParameter;
        entry.otherNumber = choice == LevelChoice::Minimum ? description->recommendedNumber : description->minimumNumber;
        measured.push_back(entry);
    }
    return measured;
}

std::vector<MeasuredLevel> LevelsOf(const std::vector<MeasuredRecord>& records, const std::string& date,
                                    const std::string& host)
{
    std::vector<MeasuredLevel> levels;
    for (const MeasuredRecord& record : records)
    {
        // Split at the last dot, since a list's name can hold dots itself:
        // "system.graphics.MinimumMemoryMiB" gives the list "system.graphics". A name without a
        // dot, or with nothing on one side of it, yields no level.
        const std::size_t dot = record.parameter.rfind('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == record.parameter.size())
            continue;
        MeasuredLevel level;
        level.list = record.parameter.substr(0, dot);
        level.parameter = record.parameter.substr(dot + 1);
        const int margin = record.number ? record.marginPercent : 0;
        level.value = record.value;
        std::string measured = record.value + (record.unit.empty() ? "" : " " + record.unit);
        if (margin > 0)
        {
            const double value = std::strtod(record.value.c_str(), nullptr);
            // A measured 8000 with a margin of 30 becomes 8000 * 70 / 100 = 5600. Without a margin
            // the value's text is kept as it is, fraction included.
            level.value = NumberText(std::floor(value * (100 - margin) / 100.0));
            measured += ", written " + std::to_string(margin) + " % below";
        }
        level.comment = "; measured " + date + " on " + host + ": " + record.name + " " + measured;
        // A version "6.1" for a pair of parameters "...Major" and "...Minor".
        const std::size_t point = level.value.find('.');
        const std::string suffix = "Major";
        // Only a text is split, into 6 and 1 for "6.1"; a figure of 6.1 is one decimal number. The
        // pair skips the adjustment below, which needs a number.
        if (!record.number && point != std::string::npos && level.parameter.size() > suffix.size() &&
            level.parameter.compare(level.parameter.size() - suffix.size(), suffix.size(), suffix) == 0)
        {
            MeasuredLevel minor = level;
            minor.parameter = level.parameter.substr(0, level.parameter.size() - suffix.size()) + "Minor";
            minor.value = level.value.substr(point + 1);
            level.value = level.value.substr(0, point);
            levels.push_back(level);
            levels.push_back(minor);
            continue;
        }
        levels.push_back(level);
        const std::size_t otherDot = record.otherParameter.rfind('.');
        // The comparison uses the level as written, after the margin, not the raw measurement.
        // With a minimum written as 5600, a recommended level of 5000 is raised to 5600, while one
        // of 5600 or more is left alone.
        const double written = std::strtod(level.value.c_str(), nullptr);
        const bool minimum = record.choice == LevelChoice::Minimum;
        if (record.number && record.otherNumber && otherDot != std::string::npos &&
            (minimum ? *record.otherNumber < written : *record.otherNumber > written))
        {
            MeasuredLevel other;
            other.list = record.otherParameter.substr(0, otherDot);
            other.parameter = record.otherParameter.substr(otherDot + 1);
            other.value = level.value;
            other.comment = std::string(minimum ? "; raised from " : "; lowered from ") +
                            NumberText(*record.otherNumber) + " to the " + (minimum ? "minimum" : "recommended") +
                            " level " + level.value + " measured " + date + " on " + host + ": " + record.name;
            levels.push_back(other);
        }
    }
    return levels;
}

void ApplyLevels(ParameterList& lists, std::vector<MeasuredLevel>& levels, std::vector<std::string>& refused)
{
    std::vector<MeasuredLevel> applied;
    for (const MeasuredLevel& level : levels)
    {
        // One small profile per level, so that the errors returned belong to this level alone and
        // a refusal does not hold back the others.
        const std::string text = "[" + level.list + "]\n" + level.parameter + " = " + ProfileValue(level.value) + "\n";
        const Detection::ProfileOutcome outcome = Detection::ApplyProfileText(text, "measured", lists);
        if (outcome.errors.empty())
            applied.push_back(level);
        else
            refused.push_back(level.list + "." + level.parameter + " = " + level.value + ": " +
                              outcome.errors.front().message);
    }
    levels = applied;
}

std::string CommentedProfile(const std::string& profile, const std::vector<MeasuredLevel>& levels)
{
    std::istringstream lines(profile);
    std::string line;
    std::string section;
    std::string text;
    while (std::getline(lines, line))
    {
        if (!line.empty() && line.front() == '[' && line.back() == ']')
            section = Lowered(line.substr(1, line.size() - 2));
        // Names are compared without case, as the profile's spelling may differ from the level's.
        // A level whose line is not found adds nothing.
        for (const MeasuredLevel& level : levels)
        {
            // The " = " belongs to the key so that a name does not match a longer one beginning
            // with it, such as "MinimumMemory" and "MinimumMemoryMiB".
            const std::string key = level.parameter + " = ";
            if (section == Lowered(level.list) && Lowered(line.substr(0, key.size())) == Lowered(key))
                text += level.comment + "\n";
        }
        text += line + "\n";
    }
    return text;
}
}  // namespace DetectHost
