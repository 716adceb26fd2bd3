// A test that reads what the memory test stored, so it only succeeds when it runs after it.
#include "FixtureModules.h"

#include "detectionapi/resultdatabase/IResultDatabase.h"

namespace
{
void MeasureDisplay(Detection::IResultDatabase* database)
{
    database->SetULong("display.memoryseen", database->GetULong("memory.size", 0));
    database->SetULong("display.width", 1920);
}

Fixture::TestModule module("display.tst",
                           {{200, "DisplayTest", 2, {Detection::PluginDependency(100, "Memory test")}, MeasureDisplay}});
}  // namespace

FIXTURE_ENTRY_POINT(module)
