#include "detectionapi/resultdatabase/ResultDBException.h"

#include <utility>

namespace Detection
{
ResultDBException::ResultDBException() = default;
ResultDBException::ResultDBException(std::string message) : Exception(std::move(message)) {}

ResultNotFoundException::ResultNotFoundException(const std::string& key) : ResultDBException("Result not found : " + key) {}

// Indices are shown as the signed 32-bit value, so the largest index reads as -1.
ResultIndexOutOfBoundException::ResultIndexOutOfBoundException(std::uint32_t index)
    : ResultDBException("Index out of bound: " + std::to_string(static_cast<std::int32_t>(index)))
{
}
}  // namespace Detection
