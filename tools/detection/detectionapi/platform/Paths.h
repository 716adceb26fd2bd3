#pragma once

#include <string>

namespace Platform
{
/// The character between the parts of a path on this platform.
char PathSeparator();

/// path with a separator at its end, unless it already ends with one; an empty path becomes a
/// lone separator.
std::string AddTrailingSeparator(std::string path);

/// Everything before the last separator of path; empty when path has none.
std::string RemoveFileName(const std::string& path);

/// path in the case in which the file system tells names apart: lower-cased where names are
/// compared without regard to case, unchanged where case makes another name.
std::string FoldPathCase(std::string path);
}  // namespace Platform
