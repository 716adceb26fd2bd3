/*
 * Defines the virtual destructor, which runs after a deriving descriptor's own.
 */
#include "detectionapi/pluginmanager/IInterpreterDescriptor.h"

namespace Detection
{
IInterpreterDescriptor::~IInterpreterDescriptor() = default;
}  // namespace Detection
