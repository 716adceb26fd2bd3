#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/platform/RegistryKey.h"

class ParameterList;

namespace Detection
{
/// Restores a parameter list saved by RegConfigWriter: every parameter with a saved value of its
/// name receives it through its change protocol (observers may veto, read-only parameters keep
/// their values, observers are told as for any change). Integers and floats are read back from
/// their texts, bools are true for "1" and "true", enumerations select the choice with the saved
/// text, colours and dynamic lists (choices first, then the index) are restored, and nested lists
/// are read from their sub-keys. A missing or empty value, or a text that does not read as the
/// parameter's value, leaves the parameter as it is.
///
/// Keys are opened for reading only. Reports nothing; holds no state.
class DETECTIONAPI_EXPORT RegConfigReader
{
public:
    RegConfigReader();
    ~RegConfigReader();
    RegConfigReader& operator=(const RegConfigReader& other);

    /// Restores the list from the key that RegConfigWriter::WriteConfig writes for the same root
    /// key, path and list name. When that key does not exist every parameter keeps its value.
    void ReadConfig(HKEY rootKey, const char* subKeyPath, ParameterList* list);

protected:
    /// Restores the list's parameters, in list order, from the open key.
    void ReadConfigSection(HKEY key, ParameterList* list);
};
}  // namespace Detection
