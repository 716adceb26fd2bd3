#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/core/Exception.h"

#include <string>

namespace Detection
{
class PluginDependency;
class ITestDescriptor;

/// Base of everything the test ordering raises; its own message is empty.
class DETECTIONAPI_EXPORT TestManagerException : public Exception
{
public:
    /// An exception with an empty message.
    TestManagerException();

protected:
    /// For the derived classes, which compose their message once when they are made.
    explicit TestManagerException(std::string message);
};

/// A test declares a dependency that no loaded test provides.
class DETECTIONAPI_EXPORT DependencyNotFoundException : public TestManagerException
{
public:
    /// The message names the dependency's identity and description.
    explicit DependencyNotFoundException(const PluginDependency& dependency);
};

/// A test is part of a dependency cycle.
class DETECTIONAPI_EXPORT DependencyCycleFoundException : public TestManagerException
{
public:
    /// The message names the test's identity and name.
    explicit DependencyCycleFoundException(const ITestDescriptor* test);
};
}  // namespace Detection
