#pragma once

#include <optional>
#include <string>
#include <vector>

class Information;
class ParameterList;

// "detect --print-profile --from-this-machine": a profile whose levels are what this machine
// measured. The levels come from what each record describes of itself (RecordDescription): the
// parameter holding its minimum or recommended level and its value, so the records of any
// interpreter take part.
namespace DetectHost
{
/// Which levels the measured values fill; the others are written as they are in effect.
enum class LevelChoice
{
    Minimum,
    Recommended
};

/// One record as a source of a level.
struct MeasuredRecord
{
    std::string tag;
    std::string name;       ///< display name, UTF-8
    std::string parameter;  ///< "<list>.<parameter>" holding the level to fill; empty: none
    std::string value;      ///< the measured value as a level is written ("8192", "1.3", "sse2 avx")
    std::string unit;
    bool number = false;    ///< whether value is a figure
    /// How far below the measured figure its level is written, in percent: the record's own word
    /// on how far it moves between runs.
    int marginPercent = 0;
    /// The other level's parameter and number, where the record has them, so that the levels
    /// stay in order: a minimum in effect above a measured recommended level is lowered to it, a
    /// recommended level in effect below a measured minimum is raised to it.
    LevelChoice choice = LevelChoice::Minimum;
    std::string otherParameter;
    std::optional<double> otherNumber;
};

/// The records of a finished run that can fill a level of choice: those describing the
/// parameter of that level and a measured value (a number, else the value as a level is
/// written). Records without either are left out: their levels stay as they are in effect.
std::vector<MeasuredRecord> MeasuredRecords(const std::vector<Information*>& records, LevelChoice choice);

/// How far below the measured value a figure that moves between runs is written, in percent:
/// free space 10, processor scores and memory bandwidth 30, storage speed 50 (they move with the
/// machine's load); 0 for what does not
/// move (counts, sizes, versions, levels). By the parameter's name, as the shipped interpreter
/// names them; a third party's figures are written as measured.
int MarginPercent(const std::string& parameter);

/// One level to write, with the comment that says what was measured.
struct MeasuredLevel
{
    std::string list;       ///< "system", "system.graphics"
    std::string parameter;  ///< "MinimumMemoryMiB"
    std::string value;      ///< as written in the profile
    std::string comment;    ///< "; measured 2027-01-04 on host: ..."
};

/// The levels of records, each figure lowered by its margin (rounded down) and each with its
/// comment: "; measured <date> on <host>: <name> <value> <unit>", with ", written <n> % below"
/// for a moving figure. A minimum in effect above a recommended level written is lowered to it,
/// a recommended level in effect below a minimum written raised to it (their comments say so): a
/// profile's levels must not contradict each other.
/// A version "6.1" for a parameter "<name>Major" fills it and "<name>Minor".
std::vector<MeasuredLevel> LevelsOf(const std::vector<MeasuredRecord>& records, const std::string& date,
                                    const std::string& host);

/// Writes each level into lists through the profile reader (so a value the parameter refuses is
/// refused); a refused level is dropped from levels and named in refused.
void ApplyLevels(ParameterList& lists, std::vector<MeasuredLevel>& levels, std::vector<std::string>& refused);

/// profile (as WriteProfileText wrote it) with each level's comment on the line before its
/// parameter's line.
std::string CommentedProfile(const std::string& profile, const std::vector<MeasuredLevel>& levels);
}  // namespace DetectHost
