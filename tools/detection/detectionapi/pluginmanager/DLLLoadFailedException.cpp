/*
 * Hands the base class the finished message, with the module path on its own line.
 */
#include "detectionapi/pluginmanager/DLLLoadFailedException.h"

namespace Detection
{
DLLLoadFailedException::DLLLoadFailedException(const std::string& modulePath)
    : Exception("The application exited because it failed to load the following library:\r\n" + modulePath)
{
}
}  // namespace Detection
