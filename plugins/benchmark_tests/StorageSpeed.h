#pragma once

#include "Workloads.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace BenchmarkTests
{
/// The scratch file of the storage figures: 256 MiB, written and then read past the page cache.
constexpr std::uint64_t ScratchFileBytes = 256ull * 1024 * 1024;

/// A scratch file that is gone when the process goes, however it ends: unlinked right after it
/// is opened (Linux), opened to be deleted on close (Windows). Reads bypass the page cache.
class ScratchFile
{
public:
    virtual ~ScratchFile() = default;
    /// Writes size bytes at offset; buffer, offset and size are multiples of BlockAlignment.
    virtual bool Write(std::uint64_t offset, const void* buffer, std::size_t size, std::string& reason) = 0;
    /// Makes what was written durable, and the reads that follow go past the page cache; false
    /// with the reason where the file system does not allow that.
    virtual bool StartDirectReads(std::string& reason) = 0;
    virtual bool Read(std::uint64_t offset, void* buffer, std::size_t size, std::string& reason) = 0;
};

/// The alignment direct reads and writes need (a page, also a multiple of every sector size).
constexpr std::size_t BlockAlignment = 4096;

/// Opens a new scratch file in folder; none with the reason when the folder cannot be written.
std::unique_ptr<ScratchFile> OpenScratchFile(const std::string& folder, std::string& reason);

/// The figures of the storage that holds folder.
struct StorageSpeed
{
    Figure read;  ///< sequential reads of 1 MiB, MiB/s
    Figure iops;  ///< random 4 KiB reads, one at a time, per second
};

/// Writes the scratch file in folder and reads it back, three rounds each. freeMiB is the free
/// space measured there (none: unknown); with less than twice the file free nothing is written.
StorageSpeed MeasureStorageSpeed(const std::string& folder, std::optional<std::uint64_t> freeMiB);
}  // namespace BenchmarkTests
