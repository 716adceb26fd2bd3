#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/platform/RegistryKey.h"

#include <string>

class ParameterList;

namespace Detection
{
/// Saves a parameter list in the registry, under a key named after the list, one value per
/// parameter: a dynamic list as its choices (the value named by the parameter's name followed
/// by "choices", a multi-string) and its index (a 32-bit number named by the parameter's name),
/// every nested list in a sub-key named after it, every other parameter as its display text.
/// Settings saved by one build are read by every other (see RegConfigReader).
///
/// Reports nothing: a key that cannot be created ends the call, a value that cannot be set is
/// skipped. Holds no state; each call opens and closes its own keys.
class DETECTIONAPI_EXPORT RegConfigWriter
{
public:
    RegConfigWriter();
    ~RegConfigWriter();
    RegConfigWriter& operator=(const RegConfigWriter& other);

    /// Writes the list under the key subKeyPath, a backslash (unless the path is empty or ends
    /// with one) and the list's name, below rootKey; created when missing. A null path counts as
    /// empty. What one key receives is stored together when the key is closed.
    void WriteConfig(HKEY rootKey, const char* subKeyPath, ParameterList* list);
    /// Whether the registry holds the list, and every list nested in it, as WriteConfig would
    /// write it now: each value of the same type and bytes. WriteConfig reports nothing, so a
    /// caller that must know whether its settings were saved writes them and then asks this; a
    /// key that cannot be opened, a missing value or another value answers false.
    bool VerifyConfig(HKEY rootKey, const char* subKeyPath, ParameterList* list) const;

protected:
    /// Writes the list's parameters, in list order, into the open key.
    void WriteConfigSection(HKEY key, ParameterList* list);
};

/// Why the settings store refused the last save this thread made through RegConfigWriter (or
/// the registry calls beneath it): the store's file and the system's reason, e.g.
/// "/home/u/.config/detectionapi/HKEY_CURRENT_USER.txt: cannot create the directory
/// /home/u/.config/detectionapi: Permission denied". Empty when the last save was stored, and
/// on Windows, whose registry keeps no file of the library's.
DETECTIONAPI_EXPORT std::string LastSettingsStoreFailure();
}  // namespace Detection
