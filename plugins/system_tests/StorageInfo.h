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
    /// The disk behind it: "nvme", "ssd", "hdd", "network", "memory" or "virtual".
    std::optional<std::string> kind;
    MissingReasons missing;                 ///< why a size stayed empty, by result key
};

/// Measures the file system that holds path, and the kind of disk behind it. With atNearestParent,
/// a path that does not exist yet (a folder an installer will make) is measured at its nearest
/// existing parent. The sizes stay empty when the file system cannot be asked; kindKey names the
/// key the kind's reason is kept under when it stays empty.
StorageInfo MeasureStorage(const std::string& path, const std::string& kindKey = std::string(),
                           bool atNearestParent = false);

/// The nearest folder of path that exists: path itself, else its parents in turn. Relative paths
/// are taken from the working directory. Empty when none of them exists.
std::string NearestExisting(const std::string& path);

/// The kind of disk behind the existing path (the platform's measurement); else why not.
std::optional<std::string> StorageKind(const std::string& path, std::string* whyMissing);

/// Made by the storage test for its run: while it lives, the platform's readers keep what they
/// read for the next path of the run (the mount table and the disks below it, where the platform
/// reads files) and drop it when it ends, so that each is read once per run.
class DiskSurvey
{
public:
    DiskSurvey();
    ~DiskSurvey();
    DiskSurvey(const DiskSurvey&) = delete;
    DiskSurvey& operator=(const DiskSurvey&) = delete;

private:
    bool m_outermost = false;  ///< this one began the survey and ends it
};

/// The partition style of the disk the system runs from: "gpt", "mbr" or "none"; else why not.
std::optional<std::string> SystemPartitionStyle(std::string* whyMissing);

/// The current user's home directory, if the system names one; else why not, in whyMissing.
std::optional<std::string> HomeDirectory(std::string* whyMissing = nullptr);

/// The process's working directory, if it can be read; else why not, in whyMissing.
std::optional<std::string> WorkingDirectory(std::string* whyMissing = nullptr);
}  // namespace SystemTests
