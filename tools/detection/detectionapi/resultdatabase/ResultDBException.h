#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/core/Exception.h"

#include <cstdint>
#include <string>

namespace Detection
{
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
}  // namespace Detection
