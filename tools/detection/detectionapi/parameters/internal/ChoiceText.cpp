/*
 * Guards the null that Get gives past the last entry, from which no std::string may be built.
 */
#include "detectionapi/parameters/internal/ChoiceText.h"

namespace ParametersInternal
{
std::string EntryOrEmpty(const DoubleZeroString& list, unsigned int index)
{
    const char* entry = list.Get(index);
    return entry == nullptr ? std::string() : std::string(entry);
}
}
