#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/log/ILogOutput.h"

#include <cstdio>

namespace Log
{
/// Writes every message as one line "[h:m:s] -source- text" (local time, numbers unpadded) to a
/// text file. Each line is flushed at once, so the file holds every line written before a crash.
class DETECTIONAPI_EXPORT FileLogOutput : public ILogOutput
{
public:
    /// Opens the file with fopen(path, mode). If that fails the output stays usable and writes
    /// nothing.
    FileLogOutput(const char* path, const char* mode);
    /// Closes the file if it is open.
    ~FileLogOutput() override;

    FileLogOutput(const FileLogOutput&) = delete;
    FileLogOutput& operator=(const FileLogOutput&) = delete;

    /// Writes one line for the message; the level is not written. Does nothing when the file is
    /// not open.
    void Write(int level, const char* source, const std::time_t* time, const char* text) override;

private:
    std::FILE* m_File;
};
}  // namespace Log
