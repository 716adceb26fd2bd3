// Reads a result that no test stores and, against the contract, lets the exception escape.
#include "FixtureModules.h"

#include "detectionapi/resultdatabase/IResultDatabase.h"

namespace
{
void Interpret(const Detection::IResultDatabase* database, Fixture::Records*, Fixture::Records*)
{
    database->GetULong("gpu.memory", 0);
}

Fixture::InterpreterModule module("gpu.intr", {{20, "GpuInterpreter", 1, nullptr, Interpret, nullptr, nullptr}});
}  // namespace

FIXTURE_ENTRY_POINT(module)
