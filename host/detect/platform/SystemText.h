#pragma once

#include <string>

namespace DetectHost
{
namespace SystemText
{
/// text as UTF-8. Text that is UTF-8 already is kept; other bytes are, on Windows, text in the
/// system's code page (a path, a device name), converted from it, and elsewhere replaced by
/// U+FFFD each, since no code page tells what they meant.
std::string ToUtf8(const std::string& text);

/// The two-letter language of the user's interface where the system keeps one apart from the
/// environment (Windows: the user's UI language), else empty.
std::string UserInterfaceLanguage();

/// The folder of the running program, without a trailing separator; empty when unknown.
std::string ProgramDirectory();

/// The machine's name.
std::string HostName();
}  // namespace SystemText
}  // namespace DetectHost
