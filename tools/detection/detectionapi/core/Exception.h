#pragma once

#include "detectionapi/Export.h"

#include <string>

namespace Detection
{
/// Base of every error that ends a detection. Thrown by value and caught by reference; it has no
/// virtual operations and does not derive from std::exception, so a handler for the standard
/// exceptions does not catch it. Each subsystem declares the errors it throws beside its own
/// headers; frontend/Exception.h gathers the whole family.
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
}  // namespace Detection
