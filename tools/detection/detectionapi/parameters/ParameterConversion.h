#pragma once

#include "detectionapi/Export.h"

#include <string>

class Parameter;

namespace Detection
{
/// What became of a value given as text (SetParameterFromText).
enum class ParameterTextResult
{
    Set,         ///< converted and written; reading the parameter back gives the value
    Malformed,   ///< the text is not a value of the parameter's type
    Refused,     ///< converted, but an observer vetoed it, the parameter is read-only, or the
                 ///< parameter keeps another value
    NotSettable  ///< the parameter's type has no text form (colours, nested lists)
};

/// Converts text strictly by the parameter's type and writes it through the parameter's own
/// change protocol, so validators and the read-only flag apply as for a write in code:
/// - integers: an optional sign and decimal digits, nothing else, within the range of int;
/// - floats: a finite decimal number ("2.5", "-1e3"), nothing after it;
/// - bools: "true", "false", "yes", "no", "1", "0" (letters in any case);
/// - texts and file names: the text as it is, without a NUL;
/// - enumerations and dynamic lists: the text of one of the current choices, exactly.
/// A veto reports nothing, so the value is read back afterwards: only a parameter that then holds
/// the converted value counts as Set.
DETECTIONAPI_EXPORT ParameterTextResult SetParameterFromText(Parameter& parameter, const std::string& text);

/// The parameter's value in the form SetParameterFromText reads (a bool as "true" or "false", a
/// float with as many digits as it takes to read back the same float, a choice by its text);
/// false, with text left alone, for a type without a text form.
DETECTIONAPI_EXPORT bool GetParameterText(Parameter& parameter, std::string& text);

/// Says why a change is vetoed and what the parameter accepts ("accepted: none or
/// MAJOR.MINOR[.PATCH]"). A validator calls it before its AllowParameterChange returns false;
/// the text is kept for the calling thread until TakeRefusalExplanation takes it, so the one who
/// set the value (a profile, a host's settings page) can show it with the refusal.
DETECTIONAPI_EXPORT void ExplainRefusal(const std::string& explanation);

/// The explanation given since the last call on this thread, and empties it; empty when none.
DETECTIONAPI_EXPORT std::string TakeRefusalExplanation();

/// The name of the parameter's type as a person reads it: "integer", "number", "text", "choice",
/// "true/false", "colour", "file", "list".
DETECTIONAPI_EXPORT std::string ParameterTypeName(const Parameter& parameter);
}  // namespace Detection
