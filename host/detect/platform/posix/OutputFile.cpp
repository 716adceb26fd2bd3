#include "../OutputFile.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>

namespace DetectHost
{
namespace OutputFile
{
namespace
{
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Close(); }
    int Get() const { return m_fd; }
    void Reset(int fd)
    {
        Close();
        m_fd = fd;
    }
    // The result of close, which reports a write the file system could not complete.
    int Close()
    {
        const int result = m_fd >= 0 ? close(m_fd) : 0;
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

// Removes the temporary file unless it was put in place.
class TemporaryName
{
public:
    explicit TemporaryName(std::string path) : m_path(std::move(path)) {}
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;
    ~TemporaryName()
    {
        if (!m_path.empty())
            unlink(m_path.c_str());
    }
    const std::string& Path() const { return m_path; }
    void Keep() { m_path.clear(); }

private:
    std::string m_path;
};

bool Fail(std::string& error, const std::string& path, const std::string& reason)
{
    error = "cannot write the report to " + path + ": " + reason;
    return false;
}

bool WriteAll(int fd, const std::string& text, int& failure)
{
    std::size_t done = 0;
    while (done < text.size())
    {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
        {
            failure = wrote < 0 ? errno : EIO;
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// The descriptor of this process that path names by its own name (/dev/stdout, /dev/fd/N,
// /proc/self/fd/N): such a path is written through the descriptor as it is open (appending,
// a pipe), never replaced.
std::optional<int> OwnDescriptor(const std::string& path)
{
    if (path == "/dev/stdin")
        return 0;
    if (path == "/dev/stdout")
        return 1;
    if (path == "/dev/stderr")
        return 2;
    for (const std::string& prefix : {std::string("/dev/fd/"), std::string("/proc/self/fd/"),
                                      std::string("/proc/thread-self/fd/"),
                                      "/proc/" + std::to_string(getpid()) + "/fd/"})
    {
        if (path.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string number = path.substr(prefix.size());
        if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        return std::atoi(number.c_str());
    }
    return std::nullopt;
}

// path with its folder made absolute and free of links, its last component as given.
std::optional<std::string> WithRealFolder(const std::string& path, int& failure)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    char real[PATH_MAX];
    if (realpath(folder.c_str(), real) == nullptr)
    {
        failure = errno;
        return std::nullopt;
    }
    const std::string base = real;
    return (base == "/" ? "" : base) + "/" + name;
}

// Where path leads: through every symbolic link its last component names (the links stay),
// to a file that may not exist yet, or to one of this process's descriptors.
struct Destination
{
    std::string path;
    std::optional<int> descriptor;
};

bool Resolve(const std::string& path, Destination& destination, int& failure)
{
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop)
    {
        if (const std::optional<int> own = OwnDescriptor(current))
        {
            destination.descriptor = own;
            return true;
        }
        const std::optional<std::string> absolute = WithRealFolder(current, failure);
        if (!absolute)
            return false;
        if (const std::optional<int> own = OwnDescriptor(*absolute))
        {
            destination.descriptor = own;
            return true;
        }
        struct stat status{};
        if (lstat(absolute->c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        {
            destination.path = *absolute;
            return true;
        }
        char target[PATH_MAX];
        const ssize_t length = readlink(absolute->c_str(), target, sizeof target - 1);
        if (length < 0)
        {
            failure = errno;
            return false;
        }
        const std::string next(target, static_cast<std::size_t>(length));
        current = next.empty() || next[0] == '/' ? next : absolute->substr(0, absolute->rfind('/') + 1) + next;
    }
    failure = ELOOP;
    return false;
}

// A regular file, in place: truncated and written again, for a file whose owner a replacement
// could not keep.
bool WriteInPlace(const std::string& shown, const std::string& path, const std::string& text, std::string& error)
{
    Descriptor file(open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK));
    if (file.Get() < 0)
        return Fail(error, shown, std::strerror(errno));
    int failure = 0;
    if (!WriteAll(file.Get(), text, failure) || (file.Close() != 0 && (failure = errno) != 0))
        return Fail(error, shown, std::strerror(failure));
    return true;
}

// A new or regular file, replaced whole in one step by a temporary file made exclusively
// beside it, which takes the old file's mode and owner.
bool Replace(const std::string& shown, const std::string& path, const struct stat* existing, const std::string& text,
             std::string& error)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = path.substr(0, slash + 1);
    const std::string name = path.substr(slash + 1);
    std::random_device random;
    Descriptor file;
    std::optional<TemporaryName> temporary;
    for (int attempt = 0; attempt < 100 && file.Get() < 0; ++attempt)
    {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned int>(random()));
        const std::string candidate = folder + "." + name + suffix + ".tmp";
        // A new file gets the default mode under the umask; a replacement starts private and
        // takes the old file's mode once its owner is settled.
        const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                            existing != nullptr ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            return Fail(error, shown, std::strerror(errno));
        if (fd >= 0)
        {
            temporary.emplace(candidate);
            file.Reset(fd);
        }
    }
    if (file.Get() < 0)
        return Fail(error, shown, std::strerror(EEXIST));
    if (existing != nullptr)
    {
        struct stat made{};
        const bool sameOwner = fstat(file.Get(), &made) == 0 && made.st_uid == existing->st_uid &&
                               made.st_gid == existing->st_gid;
        if (!sameOwner && fchown(file.Get(), existing->st_uid, existing->st_gid) != 0)
            return WriteInPlace(shown, path, text, error);  // the temporary file goes with its guard
        if (fchmod(file.Get(), existing->st_mode & 07777) != 0)
            return Fail(error, shown, std::strerror(errno));
    }
    int failure = 0;
    if (!WriteAll(file.Get(), text, failure) || (file.Close() != 0 && (failure = errno) != 0))
        return Fail(error, shown, std::strerror(failure));
    if (rename(temporary->Path().c_str(), path.c_str()) != 0)
        return Fail(error, shown, std::strerror(errno));
    temporary->Keep();
    return true;
}

// A character device, a FIFO or a socket: written directly, as a shell's redirection would.
bool WriteDirectly(const std::string& shown, const std::string& path, bool socketFile, const std::string& text,
                   std::string& error)
{
    Descriptor channel;
    if (socketFile)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path)
            return Fail(error, shown, std::strerror(ENAMETOOLONG));
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        channel.Reset(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (channel.Get() < 0 ||
            connect(channel.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            return Fail(error, shown, std::strerror(errno));
    }
    else
    {
        channel.Reset(open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
        if (channel.Get() < 0)
            return Fail(error, shown, std::strerror(errno));
        // What was opened is what was looked at: a regular file or a folder swapped in since
        // is not written over.
        struct stat status{};
        if (fstat(channel.Get(), &status) != 0 || !(S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode)))
            return Fail(error, shown, "changed while it was opened");
    }
    int failure = 0;
    if (!WriteAll(channel.Get(), text, failure) || (channel.Close() != 0 && (failure = errno) != 0))
        return Fail(error, shown, std::strerror(failure));
    return true;
}
}  // namespace

bool Acceptable(const std::string& path, std::string& error)
{
    struct stat status{};
    if (stat(path.c_str(), &status) != 0)
        return true;  // nothing there yet, or told when it is written
    if (S_ISDIR(status.st_mode))
        error = "--output names a folder: " + path;
    else if (S_ISBLK(status.st_mode))
        error = "--output names a block device, which a report is never written over: " + path;
    else
        return true;
    return false;
}

bool Write(const std::string& path, const std::string& text, std::string& error)
{
    Destination destination;
    int failure = 0;
    if (!Resolve(path, destination, failure))
        return Fail(error, path, std::strerror(failure));
    if (destination.descriptor)
    {
        std::fflush(nullptr);  // nothing of this process's own buffered output comes after the report
        if (!WriteAll(*destination.descriptor, text, failure))
            return Fail(error, path, std::strerror(failure));
        return true;
    }
    struct stat status{};
    if (stat(destination.path.c_str(), &status) != 0)
    {
        if (errno != ENOENT)
            return Fail(error, path, std::strerror(errno));
        return Replace(path, destination.path, nullptr, text, error);
    }
    if (S_ISREG(status.st_mode))
        return Replace(path, destination.path, &status, text, error);
    if (S_ISDIR(status.st_mode))
        return Fail(error, path, std::strerror(EISDIR));
    if (S_ISBLK(status.st_mode))
        return Fail(error, path, "a block device, which a report is never written over");
    return WriteDirectly(path, destination.path, S_ISSOCK(status.st_mode), text, error);
}
}  // namespace OutputFile
}  // namespace DetectHost
