#pragma once

#include "detectionapi/parameters/DoubleZeroString.h"

#include <string>

namespace ParametersInternal
{
/// The entry at the index, or an empty text past the last entry.
std::string EntryOrEmpty(const DoubleZeroString& list, unsigned int index);
}
