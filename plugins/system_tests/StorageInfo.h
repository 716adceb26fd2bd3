#pragma once

#include <cstdint>
#include "MissingReasons.h"

#include <optional>
#include <string>

namespace SystemTests
{
/// Space of the file system that holds one directory, in MiB.
struct StorageInfo
{
    std::string path;                       ///< the directory measured
    std::optional<std::uint64_t> totalMiB;  ///< size of the file system
    std::optional<std::uint64_t> freeMiB;   ///< space an unprivileged user may still fill
    MissingReasons missing;                 ///< why a size stayed empty, by result key
};

/// Measures the file system that holds path; both sizes stay empty when it cannot be asked.
StorageInfo MeasureStorage(const std::string& path);

/// The current user's home directory, if the system names one; else why not, in whyMissing.
std::optional<std::string> HomeDirectory(std::string* whyMissing = nullptr);

/// The process's working directory, if it can be read; else why not, in whyMissing.
std::optional<std::string> WorkingDirectory(std::string* whyMissing = nullptr);
}  // namespace SystemTests
