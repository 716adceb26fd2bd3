// Debug output on Windows: the debugger's channel. Nothing is written when no debugger or
// monitor listens, so the text always goes out.
#include "detectionapi/platform/DebugOutput.h"

#include <windows.h>

namespace Platform
{
void WriteDebugOutput(const std::string& text)
{
    OutputDebugStringA(text.c_str());
}
}  // namespace Platform
