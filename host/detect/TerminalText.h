#pragma once

#include <string>

namespace DetectHost
{
/// text as it may reach a terminal: every control character (C0, line ends and tabs included,
/// DEL, C1) and every bidirectional override or isolate (U+202A to U+202E, U+2066 to U+2069)
/// as a visible escape ("\x1b", "\u009b", "\u202e"), bytes that are not UTF-8 as U+FFFD. The
/// result never spans two lines and cannot move the cursor, set a title or hide what follows.
/// Only measured texts go through it: the report's own layout is written around them.
std::string TerminalSafe(const std::string& text);

/// The same for a page: the control characters other than tab and line end as visible escapes
/// (HTML keeps those two as white space).
std::string WithoutControls(const std::string& text);
}  // namespace DetectHost
