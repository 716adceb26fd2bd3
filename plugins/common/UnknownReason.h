#pragma once

#include "detectionapi/resultdatabase/IResultDatabase.h"

#include <string>

// A measured value that is missing still says why. A test gets only the result database, so the
// reason is a result of its own: the text "unknown.<key>" beside the key that was not stored
// (a file that cannot be read, a text that cannot be parsed, a call that failed, a system the
// module does not measure). Interpreters judge the keys they know and leave these alone.
namespace SystemKeys
{
constexpr char UnknownPrefix[] = "unknown.";

/// The reason of a system the module has no measurements for.
constexpr char NotSupportedReason[] = "not supported on this system";

/// Stores reason as the text result "unknown.<key>". key is taken as written, never as a format.
inline void StoreUnknownReason(Detection::IResultDatabase& database, const std::string& key,
                               const std::string& reason)
{
    database.SetString("%s%s", reason.c_str(), UnknownPrefix, key.c_str());
}

/// Whether key names a reason ("unknown.<key>") rather than a measurement.
inline bool IsUnknownReasonKey(const std::string& key)
{
    return key.compare(0, sizeof UnknownPrefix - 1, UnknownPrefix) == 0;
}
}  // namespace SystemKeys
