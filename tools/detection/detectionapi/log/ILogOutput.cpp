#include "detectionapi/log/ILogOutput.h"

namespace Log
{
// Defined here so that the interface's type information lives in the library, once.
ILogOutput::~ILogOutput() = default;
}  // namespace Log
