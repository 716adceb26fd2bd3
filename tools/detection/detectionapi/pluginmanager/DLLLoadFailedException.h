#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/core/Exception.h"

#include <string>

namespace Detection
{
/// A plug-in module could not be loaded.
class DETECTIONAPI_EXPORT DLLLoadFailedException : public Exception
{
public:
    /// The message names the module path on the line after a fixed introduction.
    explicit DLLLoadFailedException(const std::string& modulePath);
};
}  // namespace Detection
