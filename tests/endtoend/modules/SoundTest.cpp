// A test whose dependency no module provides.
#include "FixtureModules.h"

namespace
{
void MeasureSound(Detection::IResultDatabase*) {}

Fixture::TestModule module("sound.tst",
                           {{300, "SoundTest", 1, {Detection::PluginDependency(999, "Sound card test")}, MeasureSound}});
}  // namespace

FIXTURE_ENTRY_POINT(module)
