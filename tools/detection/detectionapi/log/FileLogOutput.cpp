#include "detectionapi/log/FileLogOutput.h"

#include "detectionapi/platform/LocalTime.h"

namespace Log
{
FileLogOutput::FileLogOutput(const char* path, const char* mode) : m_File(std::fopen(path, mode)) {}

FileLogOutput::~FileLogOutput()
{
    if (m_File != nullptr)
        std::fclose(m_File);
}

void FileLogOutput::Write(int /*level*/, const char* source, const std::time_t* time, const char* text)
{
    if (m_File == nullptr)
        return;

    std::tm local{};
    Platform::LocalTime(*time, local);
    std::fprintf(m_File, "[%d:%d:%d] -%s- %s\n", local.tm_hour, local.tm_min, local.tm_sec, source, text);
    // Flushed per line: a plug-in that crashes the host must not take the lines explaining it along.
    std::fflush(m_File);
}
}  // namespace Log
