/*
 * Builds the error's message from a C string, with null giving an empty message.
 */
#include "detectionapi/frontend/DetectionFailedException.h"

#include <string>

namespace Detection
{
DetectionFailedException::DetectionFailedException(const char* text)
    : Exception(text != nullptr ? std::string(text) : std::string())
{
}
}  // namespace Detection
