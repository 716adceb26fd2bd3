/*
 * Answers the terminal question through isatty on the stream's file descriptor.
 */
#include "platform/Console.h"

#include <unistd.h>

namespace DetectHost
{
namespace Console
{
bool IsTerminal(std::FILE* stream)
{
    return isatty(fileno(stream)) == 1;
}

void UseUtf8Output() {}
}  // namespace Console
}  // namespace DetectHost
