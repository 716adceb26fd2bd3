/*
 * Holds the defaulted special members and read access to the dependency list that derived
 * descriptors fill.
 */
#include "detectionapi/pluginmanager/ITestDescriptor.h"

namespace Detection
{
ITestDescriptor::ITestDescriptor() = default;

ITestDescriptor::ITestDescriptor(const ITestDescriptor& other) = default;

ITestDescriptor& ITestDescriptor::operator=(const ITestDescriptor& other) = default;

ITestDescriptor::~ITestDescriptor() = default;

// The reference points into this descriptor, so it must not be used after Release.
const std::vector<PluginDependency>& ITestDescriptor::GetPluginDependencies() const
{
    return m_PluginDependencies;
}
}  // namespace Detection
