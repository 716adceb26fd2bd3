/*
 * Reads DETECTIONAPI_SYSROOT from the environment on each call; unset and empty both count as no
 * root.
 */
#include "LinuxReaders.h"

#include <cstdlib>

namespace SystemTests::Linux
{
std::string SystemRoot()
{
    const char* root = std::getenv("DETECTIONAPI_SYSROOT");
    return root != nullptr ? std::string(root) : std::string();
}

bool UnderSystemRoot()
{
    return !SystemRoot().empty();
}
}  // namespace SystemTests::Linux
