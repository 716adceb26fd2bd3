#pragma once

#include <string>

namespace Platform
{
/// Sends a diagnostic text, as it is, to the debugger's channel of this platform (on POSIX: the
/// standard error stream, and only while the environment variable DETECTIONAPI_DEBUG is set).
void WriteDebugOutput(const std::string& text);
}  // namespace Platform
