#include "../StorageSpeed.h"

#include "common/linux/Descriptor.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace BenchmarkTests
{
namespace
{
std::string SystemError(const std::string& what, int error)
{
    return what + ": " + std::strerror(error);
}

class LinuxScratchFile : public ScratchFile
{
public:
    explicit LinuxScratchFile(int fd) : m_fd(fd) {}

    bool Write(std::uint64_t offset, const void* buffer, std::size_t size, std::string& reason) override
    {
        return Transfer(size, reason, "cannot write the scratch file",
                        [&](std::size_t done) { return pwrite(m_fd.Get(), static_cast<const char*>(buffer) + done, size - done,
                                                              static_cast<off_t>(offset + done)); });
    }

    bool StartDirectReads(std::string& reason) override
    {
        if (fdatasync(m_fd.Get()) != 0)
        {
            reason = SystemError("cannot flush the scratch file", errno);
            return false;
        }
        // The file system decides whether it can read past the page cache; where it cannot, a
        // figure would be the cache's, not the disk's.
        const int flags = fcntl(m_fd.Get(), F_GETFL);
        if (flags < 0 || fcntl(m_fd.Get(), F_SETFL, flags | O_DIRECT) != 0)
        {
            reason = "the file system does not read past the page cache (O_DIRECT): " + std::string(std::strerror(errno));
            return false;
        }
        return true;
    }

    bool Read(std::uint64_t offset, void* buffer, std::size_t size, std::string& reason) override
    {
        const bool read = Transfer(size, reason, "cannot read the scratch file", [&](std::size_t done) {
            return pread(m_fd.Get(), static_cast<char*>(buffer) + done, size - done, static_cast<off_t>(offset + done));
        });
        if (!read && reason.find(std::strerror(EINVAL)) != std::string::npos)
            reason = "the file system does not read past the page cache (O_DIRECT): " + std::string(std::strerror(EINVAL));
        return read;
    }

private:
    template <class Call>
    static bool Transfer(std::size_t size, std::string& reason, const char* what, Call call)
    {
        std::size_t done = 0;
        while (done < size)
        {
            const ssize_t moved = call(done);
            if (moved < 0 && errno == EINTR)
                continue;
            if (moved <= 0)
            {
                reason = moved == 0 ? std::string(what) + ": end of file" : SystemError(what, errno);
                return false;
            }
            done += static_cast<std::size_t>(moved);
        }
        return true;
    }

    PluginCommon::Linux::Descriptor m_fd;
};
}  // namespace

std::unique_ptr<ScratchFile> OpenScratchFile(const std::string& folder, std::string& reason)
{
    // A file system in memory reads at memory speed whatever the flags (newer kernels take
    // O_DIRECT on tmpfs): there is no disk to measure, and writing would take 256 MiB of memory.
    constexpr long TmpfsMagic = 0x01021994;
    constexpr long RamfsMagic = 0x858458f6;
    struct statfs system = {};
    if (statfs(folder.c_str(), &system) == 0 && (system.f_type == TmpfsMagic || system.f_type == RamfsMagic))
    {
        reason = "the file system of " + folder + " is in memory (tmpfs): no disk to measure";
        return nullptr;
    }
    std::string pattern = folder + (folder.empty() || folder.back() != '/' ? "/" : "") + ".detectionapi-speed-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
    {
        reason = SystemError("cannot write in " + folder, errno);
        return nullptr;
    }
    // Gone from the folder at once: the space is given back when the descriptor closes, also
    // when the process is killed.
    unlink(name.data());
    return std::make_unique<LinuxScratchFile>(fd);
}
}  // namespace BenchmarkTests
