/*
 * Defines the destructor; the IPlugin base then tells the remaining managers.
 */
#include "detectionapi/pluginmanager/IPluginDLL.h"

namespace PluginManagerAPI
{
IPluginDLL::~IPluginDLL() = default;
}  // namespace PluginManagerAPI
