// Two tests that depend on each other.
#include "FixtureModules.h"

namespace
{
void MeasureNothing(Detection::IResultDatabase*) {}

Fixture::TestModule module("cycle.tst",
                           {{400, "CycleA", 1, {Detection::PluginDependency(401, "Cycle B test")}, MeasureNothing},
                            {401, "CycleB", 1, {Detection::PluginDependency(400, "Cycle A test")}, MeasureNothing}});
}  // namespace

FIXTURE_ENTRY_POINT(module)
