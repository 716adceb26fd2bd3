#include "detectionapi/frontend/Exception.h"

#include <utility>

namespace Detection
{
Exception::Exception() = default;
Exception::Exception(const Exception& other) = default;
Exception& Exception::operator=(const Exception& other) = default;
Exception::~Exception() = default;

Exception::Exception(std::string message) : m_ErrorMsg(std::move(message)) {}

const char* Exception::GetErrorMsg() const
{
    return m_ErrorMsg.c_str();
}

DetectionFailedException::DetectionFailedException(const char* text) : Exception(text ? text : "") {}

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
}  // namespace Detection
