#pragma once

#include "detectionapi/Export.h"

#include <ctime>

namespace Log
{
/// A destination of log messages. Hosts implement it and add it to a Log::Logger, which does not
/// own it: remove an output from every logger before destroying it.
class DETECTIONAPI_EXPORT ILogOutput
{
public:
    /// Writes one finished message. level is 1 (error), 2 (warning) or 4 (anything else);
    /// source names the reporting component and may be empty; time points at the moment the
    /// logger stamped the message; text is the formatted message.
    virtual void Write(int level, const char* source, const std::time_t* time, const char* text) = 0;

    virtual ~ILogOutput();
};
}  // namespace Log
