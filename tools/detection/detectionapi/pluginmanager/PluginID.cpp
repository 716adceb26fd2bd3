/*
 * Wraps an unsigned number as an identity that compares by value alone.
 */
#include "detectionapi/pluginmanager/PluginID.h"

namespace PluginManagerAPI
{
PluginID::PluginID(unsigned int value) : m_Value(value) {}

PluginID::~PluginID() = default;

unsigned int PluginID::GetValue() const
{
    return m_Value;
}

// The implicit constructor lets one side be a plain number, as in id == 42.
bool operator==(const PluginID& left, const PluginID& right)
{
    return left.GetValue() == right.GetValue();
}

bool operator!=(const PluginID& left, const PluginID& right)
{
    return !(left == right);
}
}  // namespace PluginManagerAPI
