/*
 * Defines the destructor; the IPlugin base then unregisters the descriptor from remaining
 * managers.
 */
#include "detectionapi/pluginmanager/IPluginDescriptor.h"

namespace PluginManagerAPI
{
IPluginDescriptor::~IPluginDescriptor() = default;
}  // namespace PluginManagerAPI
