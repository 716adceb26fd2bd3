/*
 * Keeps copying and destruction of the error out of line, so its string member is handled by code
 * compiled here.
 */
#include "detectionapi/core/Exception.h"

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
}  // namespace Detection
