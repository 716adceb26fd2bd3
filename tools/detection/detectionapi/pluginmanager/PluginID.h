#pragma once

#include "detectionapi/Export.h"

namespace PluginManagerAPI
{
/// The identity of one test or interpreter across all modules: an unsigned 32-bit value. Managers
/// compare identities by value and nothing else.
class DETECTIONAPI_EXPORT PluginID
{
public:
    /// An identity with the given value; implicit, so that a descriptor may answer `return 42;`.
    PluginID(unsigned int value = 0);
    virtual ~PluginID();

    /// The identity's value.
    unsigned int GetValue() const;

private:
    unsigned int m_Value;
};

/// Equal when the values are equal, whichever module made the identities.
DETECTIONAPI_EXPORT bool operator==(const PluginID& left, const PluginID& right);

/// Not equal when the values differ.
DETECTIONAPI_EXPORT bool operator!=(const PluginID& left, const PluginID& right);
}  // namespace PluginManagerAPI
