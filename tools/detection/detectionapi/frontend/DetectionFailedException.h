#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/core/Exception.h"

namespace Detection
{
/// Ends a detection that a loading or run operation of the application could not complete.
class DETECTIONAPI_EXPORT DetectionFailedException : public Exception
{
public:
    /// The message is a copy of the text (empty for a null text).
    explicit DetectionFailedException(const char* text);
};
}  // namespace Detection
