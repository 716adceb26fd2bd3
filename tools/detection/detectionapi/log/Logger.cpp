#include "detectionapi/log/Logger.h"

#include "detectionapi/log/ILogOutput.h"

#include <algorithm>
#include <cstdio>

namespace Log
{
namespace
{
// A message is formatted once, on the stack: logging never allocates.
constexpr std::size_t kMessageBufferSize = 2048;
constexpr int kDefaultLevel = 4;
}  // namespace

Logger::Logger() : m_LastMessageTime(0) {}

Logger::~Logger() = default;

void Logger::AddOutput(ILogOutput* output)
{
    // A null output would be called at the next message.
    if (output == nullptr)
        return;
    if (std::find(m_Outputs.begin(), m_Outputs.end(), output) == m_Outputs.end())
        m_Outputs.push_back(output);
}

void Logger::RemoveOutput(ILogOutput* output)
{
    const auto found = std::find(m_Outputs.begin(), m_Outputs.end(), output);
    if (found != m_Outputs.end())
        m_Outputs.erase(found);
}

void Logger::Log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogV(kDefaultLevel, "", format, args);
    va_end(args);
}

void Logger::Log(const char* source, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogV(kDefaultLevel, source, format, args);
    va_end(args);
}

void Logger::Log(int level, const char* source, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogV(level, source, format, args);
    va_end(args);
}

void Logger::LogV(int level, const char* source, const char* format, va_list args)
{
    char text[kMessageBufferSize];
    // vsnprintf returns the length the whole text needs without its NUL, so 2047 characters still
    // fit and 2048 do not; a negative result means the formatting failed.
    const int length = std::vsnprintf(text, sizeof text, format, args);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof text)
        return;

    // Outputs receive the address of this member, so a pointer kept after Write shows the time of
    // a later message.
    m_LastMessageTime = std::time(nullptr);
    // By index: an output that removes itself while writing must not invalidate the walk.
    for (std::size_t i = 0; i < m_Outputs.size(); ++i)
        m_Outputs[i]->Write(level, source, &m_LastMessageTime, text);
}
}  // namespace Log
