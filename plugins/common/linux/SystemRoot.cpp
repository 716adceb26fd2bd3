/*
 * Asks the environment anew at each call, so no root is cached.
 */
#include "common/SystemRoot.h"

#include <cstdlib>

namespace PluginCommon
{
std::string SystemRoot()
{
    const char* root = std::getenv("DETECTIONAPI_SYSROOT");
    return root != nullptr ? std::string(root) : std::string();
}
}  // namespace PluginCommon
