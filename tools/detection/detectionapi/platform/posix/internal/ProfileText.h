#pragma once

// The text of a profile (INI) file, parsed apart from reading the file so that a text in memory
// reads exactly as the file holding it would.

#include <string>
#include <unordered_map>

namespace Platform
{
namespace Internal
{

/// A section's entries by folded key name.
using Entries = std::unordered_map<std::string, std::string>;
/// A profile's sections by folded section name.
using Sections = std::unordered_map<std::string, Entries>;

/// ASCII-only lower case, the form in which section and key names are kept and looked up.
std::string FoldProfileName(std::string name);

/// The sections and entries of a profile's text, by the rules ReadProfileString states: names
/// folded and trimmed, values trimmed and unquoted once, comments and lines outside a section
/// or without "=" skipped, the first section and the first key of a name kept.
Sections ParseProfileText(const std::string& text);

}  // namespace Internal
}  // namespace Platform
