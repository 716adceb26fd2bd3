// A test that depends on nothing and stores what the others read.
#include "FixtureModules.h"

#include "detectionapi/resultdatabase/IResultDatabase.h"

namespace
{
void MeasureMemory(Detection::IResultDatabase* database)
{
    database->SetULong("memory.size", 512);
    database->SetString("os.name", "Linux");
}

Fixture::TestModule module("memory.tst", {{100, "MemoryTest", 1, {}, MeasureMemory}});
}  // namespace

FIXTURE_ENTRY_POINT(module)
