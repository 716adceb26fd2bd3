#pragma once

class ParameterList;

namespace ParametersInternal
{
/// Registers the library's shared placeholder parameters in the list's dummy map, one per type
/// value (5 and 6 both the colour, none for 8). The placeholders are made on the first call and
/// destroyed, in the reverse order of their making, when the library is unloaded.
void RegisterSharedDummyParameters(ParameterList& list);
}
