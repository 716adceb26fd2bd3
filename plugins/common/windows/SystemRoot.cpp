/*
 * Hands callers the same empty root each time, without reading anything.
 */
#include "common/SystemRoot.h"

namespace PluginCommon
{
std::string SystemRoot()
{
    return std::string();
}
}  // namespace PluginCommon
