#pragma once

#include <string>

class Parameter;
class ParameterList;

// What the registry writer and reader agree on about where a list is saved.
namespace ParametersInternal
{
/// The key of a saved list below the key the caller names: the path, one backslash unless the
/// path is empty or already ends with one, then the list's name.
std::string ListKeyPath(const char* subKeyPath, const ParameterList& list);

/// The list a nested-list parameter holds; null when it holds none (then it is skipped both when
/// saving and when restoring) or when the parameter is not a nested-list parameter.
ParameterList* NestedListOf(Parameter& parameter);
}  // namespace ParametersInternal
