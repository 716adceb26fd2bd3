#pragma once

#include <cstdio>

// What the host needs to know about its console, apart from the system that tells it.
namespace DetectHost
{
namespace Console
{
/// Whether stream is a terminal (a console window on Windows), not a file or a pipe.
bool IsTerminal(std::FILE* stream);

/// Makes the console show UTF-8 output as text: the report is UTF-8 everywhere. Nothing to do
/// where terminals take UTF-8 already.
void UseUtf8Output();
}  // namespace Console
}  // namespace DetectHost
