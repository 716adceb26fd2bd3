#pragma once

#include "detectionapi/Export.h"

#include <cstdint>
#include <string>

namespace Detection
{
class PluginDependency;
class ITestDescriptor;

/// Base of every error that ends a detection. Thrown by value and caught by reference; it has no
/// virtual operations and does not derive from std::exception, so a handler for the standard
/// exceptions does not catch it.
class DETECTIONAPI_EXPORT Exception
{
public:
    /// An exception with an empty message.
    Exception();
    /// Copies the message.
    Exception(const Exception& other);
    /// Copies the message.
    Exception& operator=(const Exception& other);
    ~Exception();

    /// The finished message; never null, valid as long as this object lives.
    const char* GetErrorMsg() const;

protected:
    /// For the derived classes, which compose their message once when they are made.
    explicit Exception(std::string message);

private:
    std::string m_ErrorMsg;
};

/// Ends a detection that a loading or run operation of the application could not complete.
class DETECTIONAPI_EXPORT DetectionFailedException : public Exception
{
public:
    /// The message is a copy of the text (empty for a null text).
    explicit DetectionFailedException(const char* text);
};

/// A plug-in module could not be loaded.
class DETECTIONAPI_EXPORT DLLLoadFailedException : public Exception
{
public:
    /// The message names the module path on the line after a fixed introduction.
    explicit DLLLoadFailedException(const std::string& modulePath);
};

/// Base of everything the result database raises; its own message is empty.
class DETECTIONAPI_EXPORT ResultDBException : public Exception
{
public:
    /// An exception with an empty message.
    ResultDBException();

protected:
    /// For the derived classes, which compose their message once when they are made.
    explicit ResultDBException(std::string message);
};

/// A read of the result database named a key that holds no value.
class DETECTIONAPI_EXPORT ResultNotFoundException : public ResultDBException
{
public:
    /// The message is "Result not found : " followed by the key.
    explicit ResultNotFoundException(const std::string& key);
};

/// A read of the result database asked for a value index past the last value of its key.
class DETECTIONAPI_EXPORT ResultIndexOutOfBoundException : public ResultDBException
{
public:
    /// The message is "Index out of bound: " and the index as a signed 32-bit decimal.
    explicit ResultIndexOutOfBoundException(std::uint32_t index);
};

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
