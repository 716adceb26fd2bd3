/*
 * Builds a saved list's registry path and fetches the list nested in a parameter, keeping no
 * state.
 */
#include "detectionapi/parameters/internal/SavedListLayout.h"

#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/parameters/ParameterParameterList.h"

namespace ParametersInternal
{
std::string ListKeyPath(const char* subKeyPath, const ParameterList& list)
{
    std::string path = subKeyPath ? subKeyPath : "";
    // Emptiness is tested first because back() on an empty string is undefined.
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    return path + list.GetName();
}

ParameterList* NestedListOf(Parameter& parameter)
{
    // Stays null if the cast below fails.
    ParameterList* nested = nullptr;
    if (auto* nestedParameter = dynamic_cast<ParameterParameterList*>(&parameter))
        nestedParameter->GetValue(nested);
    return nested;
}
}  // namespace ParametersInternal
