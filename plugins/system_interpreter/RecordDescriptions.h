#pragma once

#include "detectionapi/core/ETestResult.h"
#include "detectionapi/interpretation/RecordDescription.h"

#include <optional>
#include <string>

// What the system interpreter's records show of themselves (RecordDescription): their units, the
// thresholds that hold their levels, and their levels as numbers and texts. Pure functions of
// what the interpreter judged, so that each record kind is described in one place.
namespace SystemInterpreter
{
/// The unit of a record of this interpreter by its tag: "MiB" for memory and disk space
/// (the localization file's "<Tag>Unit" where it has one), "MHz" for the frequency; empty for
/// counts and texts.
std::string UnitOf(const std::string& tag);

/// How far, in percent, a record's figure moves between two runs on one machine; 0 for what
/// stays.
int VariationOf(const std::string& tag);

/// The threshold parameters ("system.<name>") holding a requirement's minimum and recommended
/// levels. family is the processor's ("x86", "arm") or the system's ("linux", "windows") where
/// the parameters depend on it.
struct LevelParameters
{
    std::string minimum;
    std::string recommended;
};
LevelParameters LevelParametersOf(const std::string& tag, const std::string& family = std::string());

/// An amount judged against a minimum and a recommended level, by verdict; value is none when it
/// was not measured. The shortfall is what the value, with the tolerance added, lacks of the
/// level it missed.
RecordDescription DescribeAmount(const std::string& tag, int minimum, int recommended, std::optional<int> value,
                                 int tolerance, ETestResult verdict);

/// A requirement whose levels are texts people write ("1.3", "none", "enabled"), judged by their
/// order only: no numbers.
RecordDescription DescribeLevels(const std::string& tag, const std::string& minimum, const std::string& recommended);
}  // namespace SystemInterpreter
