#include "detectionapi/frontend/Exception.h"

#include "detectionapi/pluginmanager/ITestDescriptor.h"
#include "detectionapi/pluginmanager/PluginDependency.h"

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

Exception::Exception() = default;
Exception::Exception(const Exception& other) = default;
Exception& Exception::operator=(const Exception& other) = default;
Exception::~Exception() = default;

Exception::Exception(std::string message) : m_ErrorMsg(std::move(message)) {}

const char* Exception::GetErrorMsg() const
{
    return m_ErrorMsg.c_str();
}

DetectionFailedException::DetectionFailedException(const char* text) : Exception(TextOrEmpty(text)) {}

DLLLoadFailedException::DLLLoadFailedException(const std::string& modulePath)
    : Exception("The application exited because it failed to load the following library:\r\n" + modulePath)
{
}

ResultDBException::ResultDBException() = default;
ResultDBException::ResultDBException(std::string message) : Exception(std::move(message)) {}

ResultNotFoundException::ResultNotFoundException(const std::string& key) : ResultDBException("Result not found : " + key) {}

// Indices are shown as the signed 32-bit value, so the largest index reads as -1.
ResultIndexOutOfBoundException::ResultIndexOutOfBoundException(std::uint32_t index)
    : ResultDBException("Index out of bound: " + std::to_string(static_cast<std::int32_t>(index)))
{
}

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
