/*
 * Supplies the part that interpreter modules share: the version answer and empty set-up and
 * clean-up steps. Counting and handing out descriptors stays with the deriving class.
 */
#include "detectionapi/pluginmanager/IInterpreterDLL.h"

namespace Detection
{
IInterpreterDLL::IInterpreterDLL() = default;

IInterpreterDLL::IInterpreterDLL(const IInterpreterDLL& other) = default;

IInterpreterDLL& IInterpreterDLL::operator=(const IInterpreterDLL& other) = default;

IInterpreterDLL::~IInterpreterDLL() = default;

unsigned int IInterpreterDLL::GetAPIVersion() const
{
    return PluginManagerAPI::APIVersion;
}

void IInterpreterDLL::Initialize() {}

void IInterpreterDLL::ShutDown() {}
}  // namespace Detection
