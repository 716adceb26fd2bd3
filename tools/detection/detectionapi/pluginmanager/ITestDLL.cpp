/*
 * Supplies the defaulted special members and the version answer, which the plug-in manager checks
 * before it calls Initialize.
 */
#include "detectionapi/pluginmanager/ITestDLL.h"

namespace Detection
{
ITestDLL::ITestDLL() = default;

ITestDLL::ITestDLL(const ITestDLL& other) = default;

ITestDLL& ITestDLL::operator=(const ITestDLL& other) = default;

ITestDLL::~ITestDLL() = default;

unsigned int ITestDLL::GetAPIVersion() const
{
    return PluginManagerAPI::APIVersion;
}
}  // namespace Detection
