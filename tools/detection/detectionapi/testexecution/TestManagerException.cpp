#include "detectionapi/testexecution/TestManagerException.h"

#include "detectionapi/pluginmanager/ITestDescriptor.h"
#include "detectionapi/pluginmanager/PluginDependency.h"

#include <cstdint>
#include <utility>

namespace Detection
{
namespace
{
std::string TextOrEmpty(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

// Identities are shown as the signed 32-bit value, as everywhere else they are printed.
std::string IdLine(const PluginManagerAPI::PluginID& id)
{
    return "ID: " + std::to_string(static_cast<std::int32_t>(id.GetValue())) + "\r\n";
}
}  // namespace

TestManagerException::TestManagerException() = default;
TestManagerException::TestManagerException(std::string message) : Exception(std::move(message)) {}

DependencyNotFoundException::DependencyNotFoundException(const PluginDependency& dependency)
    : TestManagerException("The application exited because the following dependency could not be found:\r\n" +
                           IdLine(dependency.GetPluginID()) + "Description: " + dependency.GetDescription())
{
}

// The descriptor's GetPluginID and GetName are plug-in operations declared without const; they
// only answer questions, so calling them through the const pointer changes nothing.
DependencyCycleFoundException::DependencyCycleFoundException(const ITestDescriptor* test)
    : TestManagerException("The application exited because the following test is in a dependency cycle:\r\n" +
                           IdLine(const_cast<ITestDescriptor*>(test)->GetPluginID()) + "Name: " +
                           TextOrEmpty(const_cast<ITestDescriptor*>(test)->GetName()))
{
}
}  // namespace Detection
