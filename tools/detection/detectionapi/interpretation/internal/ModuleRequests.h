#pragma once

namespace Detection
{
class IResultDatabase;
class InterpreterManager;
}  // namespace Detection

namespace InterpretationInternal
{
/// Lets every loaded interpreter module that has a writeRequests hook write its requests into
/// database, in load order, after readying the interpreter instances as PrepareInterpreters does
/// (so the thresholds a host set are the ones asked for). Without such a module nothing is
/// readied and nothing written. False when no module has the hook.
bool WriteModuleRequests(Detection::InterpreterManager& manager, Detection::IResultDatabase& database);
}  // namespace InterpretationInternal
