/*
 * Defines the virtual destructor that tests and interpreters are destroyed through.
 */
#include "detectionapi/pluginmanager/IPluginInstance.h"

namespace Detection
{
IPluginInstance::~IPluginInstance() = default;
}  // namespace Detection
