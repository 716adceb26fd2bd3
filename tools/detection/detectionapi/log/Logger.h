#pragma once

#include "detectionapi/Export.h"

#include <cstdarg>
#include <ctime>
#include <vector>

namespace Log
{
class ILogOutput;

/// Formats each message once, stamps it with the time and hands it to every output in the order
/// the outputs were added. Owns none of its outputs. Not for use by two threads at once.
///
/// Every form takes a printf format. A finished text that is not itself a format (a message, a
/// path, a listing line) must be passed as data: Log(level, source, "%s", text). Beware that
/// Log("%s", text) picks the (source, format) form and makes the text the format.
class DETECTIONAPI_EXPORT Logger
{
public:
    /// A logger without outputs.
    Logger();
    /// Forgets the outputs; destroys none of them.
    ~Logger();

    /// Appends the output, unless this very output is already in the list; null is ignored.
    void AddOutput(ILogOutput* output);
    /// Takes the output out of the list if it is there; the others keep their order.
    void RemoveOutput(ILogOutput* output);

    /// Logs at level 4 with an empty source.
    void Log(const char* format, ...) DETECTIONAPI_PRINTF(2, 3);
    /// Logs at level 4.
    void Log(const char* source, const char* format, ...) DETECTIONAPI_PRINTF(3, 4);
    /// Logs at the given level.
    void Log(int level, const char* source, const char* format, ...) DETECTIONAPI_PRINTF(4, 5);
    /// What every Log form ends in. A text of 2048 characters or more is dropped whole: no
    /// output is called and the time of the last message is kept.
    void LogV(int level, const char* source, const char* format, va_list args) DETECTIONAPI_PRINTF(4, 0);

private:
    std::vector<ILogOutput*> m_Outputs;
    std::time_t m_LastMessageTime;
};
}  // namespace Log
