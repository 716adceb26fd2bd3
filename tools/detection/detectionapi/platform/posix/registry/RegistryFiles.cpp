/*
 * Reads, replaces, sets aside and locks files with plain POSIX calls, reporting failures through
 * return values and error texts built from errno. ReplaceFile writes a temporary file beside the
 * target and renames it into place; RemoveLeftovers recognises such files by the same name
 * pattern, so the two must change together. A FileLock has to be held around RemoveLeftovers,
 * which would otherwise delete the temporary file of a writer still at work.
 */
#include "detectionapi/platform/posix/registry/RegistryFiles.h"

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{
namespace Internal
{
namespace
{

const char kTemporaryMark[] = ".tmp";

// Reads errno, so it must run before any cleanup call that could overwrite it.
std::string Describe(const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

// Closes a descriptor when it goes out of scope.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_Fd(fd) {}
    ~Descriptor()
    {
        if (m_Fd >= 0)
            ::close(m_Fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return m_Fd; }
    /// Hands the descriptor over; it is no longer closed here.
    int Release()
    {
        const int fd = m_Fd;
        m_Fd = -1;
        return fd;
    }
    /// Closes now, reporting whether the close succeeded (a late write error shows up here).
    bool Close()
    {
        // The member is cleared first so that the destructor does not close the same number again;
        // by then another thread may have been given it for a different file.
        const int fd = m_Fd;
        m_Fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_Fd;
};

// "store" gives ".", "/store" gives "/" and "/a/store" gives "/a".
std::string ParentOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A write may take fewer bytes than offered: if 4 of 10 are taken, the next round starts 4 further
// on with 6 left.
bool WriteAll(int fd, const std::string& text)
{
    const char* next = text.data();
    std::size_t left = text.size();
    while (left > 0)
    {
        const ssize_t written = ::write(fd, next, left);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

FileState ReadWholeFile(const std::string& path, std::string& content, std::string& error)
{
    // O_NOFOLLOW refuses a link in place of the file; O_NONBLOCK keeps a FIFO put there from
    // blocking the open, and the type check below refuses it.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0)
    {
        // ENOTDIR means that a parent in the path is not a directory, so the file cannot exist
        // either. The error text is set only for Failed.
        if (errno == ENOENT || errno == ENOTDIR)
            return FileState::Missing;
        if (errno == ELOOP)
            return FileState::NotRegular;
        error = Describe("cannot open", path);
        return FileState::Failed;
    }
    struct stat status;
    if (::fstat(file.Get(), &status) != 0)
    {
        error = Describe("cannot examine", path);
        return FileState::Failed;
    }
    if (!S_ISREG(status.st_mode))
        return FileState::NotRegular;

    content.clear();
    // The size is only a hint for the allocation; the loop reads until end of file, so a file that
    // grows meanwhile is not cut at the old size.
    content.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[65536];
    for (;;)
    {
        const ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
        if (got == 0)
            return FileState::Regular;
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            error = Describe("cannot read", path);
            return FileState::Failed;
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
}

bool MakePrivateDirectories(const std::string& path, std::string& error)
{
    // Creates parents before children: "/a/b" gives "/a" and then, with no slash left, the whole
    // path. The search starts at 1 to pass over a leading slash. EEXIST is accepted, and
    // directories already there keep their permissions.
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1))
    {
        const std::string prefix = path.substr(0, end);
        if (!prefix.empty() && ::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
        {
            error = Describe("cannot create the directory", prefix);
            return false;
        }
        if (end == std::string::npos)
            return true;
    }
}

bool ReplaceFile(const std::string& path, const std::string& text, std::string& error)
{
    // mkstemp overwrites the six X characters in place with a unique ending. Staying in the
    // target's directory keeps the rename within one file system, which rename requires.
    std::string temporary = path + kTemporaryMark + "XXXXXX";
    Descriptor file(::mkstemp(&temporary[0]));  // a new file, 0600, never a link followed
    if (file.Get() < 0)
    {
        error = Describe("cannot create a file beside", path);
        return false;
    }
    // The order matters: the text is flushed and the file closed before the rename, so the final
    // name never refers to text whose writing failed. The chain stops at the first failure,
    // leaving its errno for the message below.
    const bool written = ::fcntl(file.Get(), F_SETFD, FD_CLOEXEC) == 0 && ::fchmod(file.Get(), 0600) == 0 &&
                         WriteAll(file.Get(), text) && ::fsync(file.Get()) == 0 && file.Close();
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0)
    {
        error = Describe("cannot write", path);
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself lasts only once the directory is on disk.
    Descriptor directory(::open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Get() >= 0)
        ::fsync(directory.Get());
    return true;
}

void RemoveLeftovers(const std::string& path)
{
    const std::string parent = ParentOf(path);
    // For "/a/store" this is "store.tmp". Without a slash, npos + 1 wraps to 0 and the whole path
    // is the name.
    const std::string prefix = path.substr(path.find_last_of('/') + 1) + kTemporaryMark;
    DIR* directory = ::opendir(parent.c_str());
    if (!directory)
        return;
    while (const dirent* entry = ::readdir(directory))
    {
        const std::string name = entry->d_name;
        // The 6 matches the X characters in ReplaceFile: "store.tmpAb12Cd" has 9 + 6 characters
        // and is removed, while a longer or shorter name is left alone.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
            ::unlinkat(::dirfd(directory), name.c_str(), 0);
    }
    ::closedir(directory);
}

std::string MoveAside(const std::string& path, const std::string& suffix, std::string& error)
{
    // With the suffix ".bad" the names tried are "store.bad", "store.bad-2" and so on up to
    // "store.bad-999".
    for (int attempt = 1; attempt < 1000; ++attempt)
    {
        std::string target = path + suffix;
        if (attempt > 1)
            target += "-" + std::to_string(attempt);
        struct stat status;
        // lstat rather than stat, so that a link pointing nowhere still counts as a taken name.
        if (::lstat(target.c_str(), &status) == 0)
            continue;
        if (::rename(path.c_str(), target.c_str()) != 0)
        {
            error = Describe("cannot move aside", path);
            return std::string();
        }
        return target;
    }
    error = "no free name to move " + path + " aside to";
    return std::string();
}

// Waits until the lock is free. A failure is not thrown but leaves m_Fd at -1 with the reason in
// m_Error, so callers must check Held() before relying on the lock.
FileLock::FileLock(const std::string& path)
{
    Descriptor file(::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.Get() < 0)
    {
        m_Error = Describe("cannot open the lock file", path);
        return;
    }
    // flock, not fcntl: its lock belongs to this open file, so two threads of one process
    // exclude each other as well, and closing another descriptor of the file does not drop it.
    while (::flock(file.Get(), LOCK_EX) != 0)
    {
        if (errno != EINTR)
        {
            m_Error = Describe("cannot lock", path);
            return;
        }
    }
    // Handed over only once locked; on the earlier returns the local Descriptor closes the file.
    m_Fd = file.Release();
}

FileLock::~FileLock()
{
    // The lock file stays on disk: if it were removed, one process could lock the old file while
    // another locks a new one of the same name.
    if (m_Fd >= 0)
        ::close(m_Fd);  // releases the lock
}

}  // namespace Internal
}  // namespace Platform
