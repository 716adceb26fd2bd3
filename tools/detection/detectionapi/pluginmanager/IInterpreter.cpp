/*
 * Defines the defaulted special members out of line, so they are compiled with the library.
 */
#include "detectionapi/pluginmanager/IInterpreter.h"

namespace Detection
{
IInterpreter::IInterpreter() = default;

IInterpreter::IInterpreter(const IInterpreter& other) = default;

IInterpreter& IInterpreter::operator=(const IInterpreter& other) = default;

IInterpreter::~IInterpreter() = default;
}  // namespace Detection
