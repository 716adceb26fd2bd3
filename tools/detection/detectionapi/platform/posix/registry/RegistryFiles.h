#pragma once

// The file operations the registry store is built on: reading a file without following links,
// replacing one atomically and durably, private directories, and the lock between writers.

#include <string>

namespace Platform
{
namespace Internal
{

enum class FileState
{
    Missing,     ///< no such file (or no such directory)
    Regular,     ///< a plain file
    NotRegular,  ///< a symbolic link, directory or device: refused
    Failed,      ///< could not be examined or read; see the error text
};

/// Reads a plain file whole; a symbolic link or any other kind of file is refused.
FileState ReadWholeFile(const std::string& path, std::string& content, std::string& error);

/// Creates the directory and every missing parent, each readable by the user only.
bool MakePrivateDirectories(const std::string& path, std::string& error);

/// Replaces the file's content with `text` so that the file holds either the old or the new
/// content whole at every moment, and the new one once this returns true: the text goes to a
/// new private file in the same directory, is flushed to disk and renamed over the old file.
bool ReplaceFile(const std::string& path, const std::string& text, std::string& error);

/// Removes temporary files that a killed ReplaceFile of this path left behind. Only safe while
/// holding the lock that every writer of the path takes.
void RemoveLeftovers(const std::string& path);

/// Moves the file to a new name made of its own, `suffix` and, when that is taken, a number.
/// Returns the new name, or an empty text (with `error` set) when the file could not be moved.
std::string MoveAside(const std::string& path, const std::string& suffix, std::string& error);

/// An exclusive lock on a lock file, between processes and between threads, held while the
/// object lives. The lock file is created (private to the user) when missing.
class FileLock
{
public:
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return m_Fd >= 0; }
    /// Why the lock is not held.
    const std::string& Error() const { return m_Error; }

private:
    int m_Fd = -1;
    std::string m_Error;
};

}  // namespace Internal
}  // namespace Platform
