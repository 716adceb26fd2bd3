#pragma once

// The lines of a profile's text, parsed apart from what they name, so that the syntax can be
// checked as a pure function of the text.

#include <string>
#include <vector>

namespace ParametersInternal
{
/// One line that says something: a section header, an entry or a line that is not understood.
struct ProfileLine
{
    enum Kind
    {
        Section,   ///< "[name]": name holds the text between the brackets, trimmed
        Entry,     ///< "key = value": key trimmed, value trimmed or unquoted
        Malformed  ///< message says what is wrong
    };
    Kind kind = Malformed;
    unsigned int number = 0;  ///< 1 for the first line of the text
    std::string name;         ///< the section's name (Section)
    std::string key;          ///< the entry's key (Entry)
    std::string value;        ///< the entry's value (Entry)
    std::string message;      ///< what is wrong (Malformed)
    bool header = false;      ///< a Malformed line meant as a section header
};

/// The lines of text that are not blank or comments, in order. A comment starts a line with ";"
/// or "#", or follows a blank after a section header or a value; a value in double quotes keeps
/// ";", "#" and blanks, and inside the quotes \" stands for a quote and \\ for a backslash. A
/// byte order mark at the start and CR line ends are taken as a text editor writes them.
std::vector<ProfileLine> ParseProfile(const std::string& text);

/// value as a profile line holds it: as it is when it reads back so, else in double quotes with
/// quotes and backslashes escaped. Empty when value cannot be written on one line (it holds a
/// line break), which the caller tells by `written` being false.
std::string QuotedProfileValue(const std::string& value, bool& written);

/// ASCII-only lower case: names compare without regard to case, whatever the host's locale.
std::string FoldedName(std::string text);
}  // namespace ParametersInternal
