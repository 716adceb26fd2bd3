#include "detectionapi/platform/ProfileString.h"

#include "detectionapi/platform/posix/internal/ProfileText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>
#include <utility>

namespace Platform
{
namespace
{

// What tells one version of a file from the next without reading it. The timestamps alone may
// not change when a file is rewritten quickly, so the size and the inode count as well.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
};

bool SameInstant(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool operator==(const FileIdentity& a, const FileIdentity& b)
{
    return a.device == b.device && a.inode == b.inode && a.size == b.size && SameInstant(a.modified, b.modified) &&
           SameInstant(a.changed, b.changed);
}

FileIdentity IdentityOf(const struct stat& status)
{
    FileIdentity identity;
    identity.device = status.st_dev;
    identity.inode = status.st_ino;
    identity.size = status.st_size;
    identity.modified = status.st_mtim;
    identity.changed = status.st_ctim;
    return identity;
}

// Owns a descriptor; -1 holds none.
class FileDescriptor
{
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor) : m_Descriptor(descriptor) {}
    FileDescriptor(FileDescriptor&& other) noexcept : m_Descriptor(other.m_Descriptor) { other.m_Descriptor = -1; }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            m_Descriptor = other.m_Descriptor;
            other.m_Descriptor = -1;
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Reset(); }
    int Get() const { return m_Descriptor; }
    void Reset()
    {
        if (m_Descriptor >= 0)
            close(m_Descriptor);
        m_Descriptor = -1;
    }

private:
    int m_Descriptor = -1;
};

struct ParsedProfile
{
    FileIdentity identity;
    Internal::Sections sections;
    // The file the sections were read from, kept open so that a lookup asks the open file whether
    // it changed instead of walking the whole path again; none once given up.
    FileDescriptor file;
    // Its place among all reads: the oldest read gives its descriptor up first.
    unsigned long long readNumber = 0;
};

// At most this many files stay open: lookups in many files keep descriptors only for the few
// most recently read, and the others are asked by path.
const std::size_t kOpenProfiles = 4;

// Reads the whole file and keeps it open; the identity is taken from the open file, so it belongs
// to the text read.
bool ReadWholeFile(const std::string& path, ParsedProfile& profile, std::string& text)
{
    FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status;
    if (file.Get() < 0 || fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    profile.identity = IdentityOf(status);
    text.clear();
    char chunk[16384];
    for (;;)
    {
        const ssize_t got = read(file.Get(), chunk, sizeof chunk);
        if (got == 0)
        {
            profile.file = std::move(file);
            return true;
        }
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        text.append(chunk, static_cast<std::size_t>(got));
    }
}

// Parsed files by path. The file is parsed again only when it changed.
std::map<std::string, ParsedProfile>& Cache()
{
    static std::map<std::string, ParsedProfile> cache;
    return cache;
}

// Whether the file read still holds what was parsed, asked of the open file, which is cheaper
// than a stat of the path. Deleted or replaced by a rename, it has lost its last name; written in
// place, it has a new size or new timestamps; renamed itself, a new status-change time. Once it
// no longer answers for the path, the path is asked again. Not seen this way: a folder on the
// path renamed, or a link on it pointed elsewhere, while the file read keeps its name.
bool OpenFileUnchanged(const ParsedProfile& profile)
{
    struct stat status;
    return profile.file.Get() >= 0 && fstat(profile.file.Get(), &status) == 0 && status.st_nlink > 0 &&
           IdentityOf(status) == profile.identity;
}

void GiveUpOldestDescriptor(std::map<std::string, ParsedProfile>& cache)
{
    std::size_t kept = 0;
    ParsedProfile* oldest = nullptr;
    for (auto& cached : cache)
    {
        ParsedProfile& profile = cached.second;
        if (profile.file.Get() < 0)
            continue;
        ++kept;
        if (oldest == nullptr || profile.readNumber < oldest->readNumber)
            oldest = &profile;
    }
    if (kept >= kOpenProfiles)
        oldest->file.Reset();
}

const ParsedProfile* CurrentProfile(const std::string& path)
{
    auto& cache = Cache();
    auto cached = cache.find(path);
    if (cached != cache.end() && OpenFileUnchanged(cached->second))
        return &cached->second;

    // Only a regular file is opened: opening a device can have effects of its own.
    struct stat status;
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
    {
        if (cached != cache.end())
            cache.erase(cached);
        return nullptr;
    }
    if (cached != cache.end())
    {
        // A file whose descriptor was given up may still be the one parsed.
        if (cached->second.identity == IdentityOf(status))
            return &cached->second;
        cache.erase(cached);
    }

    ParsedProfile profile;
    std::string text;
    if (!ReadWholeFile(path, profile, text))
        return nullptr;
    profile.sections = Internal::ParseProfileText(text);
    static unsigned long long reads = 0;
    profile.readNumber = ++reads;
    GiveUpOldestDescriptor(cache);
    return &cache.emplace(path, std::move(profile)).first->second;
}

std::string CutToBuffer(std::string text, std::size_t bufferSize)
{
    const std::size_t room = bufferSize == 0 ? 0 : bufferSize - 1;
    if (text.size() > room)
        text.resize(room);
    return text;
}

}  // namespace

std::string ReadProfileString(const std::string& section, const std::string& key, const std::string& defaultText,
                              std::size_t bufferSize, const std::string& path)
{
    const ParsedProfile* profile = CurrentProfile(path);
    if (profile != nullptr)
    {
        const auto foundSection = profile->sections.find(Internal::FoldProfileName(section));
        if (foundSection != profile->sections.end())
        {
            const auto foundKey = foundSection->second.find(Internal::FoldProfileName(key));
            if (foundKey != foundSection->second.end())
                return CutToBuffer(foundKey->second, bufferSize);
        }
    }
    return CutToBuffer(defaultText, bufferSize);
}

}  // namespace Platform
