#pragma once

#include "detectionapi/Export.h"

#include <string>
#include <vector>

class ParameterList;

namespace Detection
{
/// One thing wrong with a profile: where, and what.
struct ProfileError
{
    std::string file;       ///< the name the profile was read under
    unsigned int line = 0;  ///< 1 for the first line; 0 when the error concerns the whole file
    std::string message;    ///< what is wrong, e.g. "unknown parameter 'X' in list 'system'"
};

/// What reading a profile found.
struct ProfileOutcome
{
    std::string name;                  ///< "name" of the [profile] section, empty when not given
    std::string description;           ///< "description" of the [profile] section
    std::vector<ProfileError> errors;  ///< empty when the profile was applied; else every error in
                                       ///< the file's order, at most 20 and then one (line 0)
                                       ///< saying how many more there are
};

/// "file:line: message", or "file: message" for an error of the whole file.
DETECTIONAPI_EXPORT std::string FormatProfileError(const ProfileError& error);

/// Applies a profile, a text of this form, to the parameter lists held by lists:
///
///     ; a comment; "#" starts one too, at the start of a line or after a blank
///     [profile]
///     name = Studio Suite 2027
///     description = What the 2027 release needs
///     [system]                   ; a list: a nested-list parameter of lists, by its list's name
///     MinimumMemoryMiB = 8192    ; a parameter of that list, by its name
///     RecommendedX86Features = "avx avx2 fma"
///     [system.graphics]          ; a list nested in the list "system"
///
/// Names compare without regard to ASCII case. Where lists holds the same list more than once (a
/// run appends the interpreters' lists to the collected list again), it is one list; where it
/// holds several lists of one name, the last of them is the one addressed (and written). Each value is converted strictly by its
/// parameter's type and written through the parameter's change protocol (SetParameterFromText),
/// so a value a validator refuses is refused here too. Errors, each with its line: a malformed
/// line, a key outside a section, an unknown list or parameter, a parameter name that occurs
/// more than once in its list (it cannot be addressed), a key given twice, a
/// value that is not of the parameter's type or that the parameter refuses. With any error
/// nothing is changed: the profile is checked whole before a value is written, and values
/// written before a refusal are put back. Parameters the profile does not name keep their values.
DETECTIONAPI_EXPORT ProfileOutcome ApplyProfileText(const std::string& text, const std::string& fileName,
                                                    ParameterList& lists);

/// ApplyProfileText with the content of the file at path, reported under path; a file that
/// cannot be read is one error of line 0.
DETECTIONAPI_EXPORT ProfileOutcome ApplyProfileFile(const std::string& path, ParameterList& lists);

/// The current values of every list held by lists (and of the lists nested in them) as a profile
/// that ApplyProfileText reads back without changing anything: a [profile] section with name and
/// description when name is not empty, then one section per list with one line per parameter,
/// each after a comment with the parameter's description. What a profile cannot set is written
/// as a comment: read-only parameters, colours, names that occur twice.
DETECTIONAPI_EXPORT std::string WriteProfileText(ParameterList& lists, const std::string& name,
                                                 const std::string& description);
}  // namespace Detection
