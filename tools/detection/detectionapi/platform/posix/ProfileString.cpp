/*
 * Answers a lookup in an INI file from a cache of parsed files kept for the life of the process.
 * ReadProfileString asks CurrentProfile for the file's sections, which compares the file's present
 * identity with the cached one and reads and parses again only when they differ. The section and
 * then the key are looked up in folded form, and whatever is found, or else the default, is cut to
 * the caller's buffer size.
 */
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

struct ParsedProfile
{
    FileIdentity identity;
    Internal::Sections sections;
};

class FileDescriptor
{
public:
    explicit FileDescriptor(int descriptor) : m_Descriptor(descriptor) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (m_Descriptor >= 0)
            close(m_Descriptor);
    }
    int Get() const { return m_Descriptor; }

private:
    int m_Descriptor;
};

// Reads the whole file; the identity is taken from the open file, so it belongs to the text read.
bool ReadWholeFile(const std::string& path, FileIdentity& identity, std::string& text)
{
    // O_NONBLOCK keeps the open from hanging when the path names a FIFO without a writer; the
    // S_ISREG test then turns it away.
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status;
    if (file.Get() < 0 || fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    identity = IdentityOf(status);
    text.clear();
    char chunk[16384];
    for (;;)
    {
        const ssize_t got = read(file.Get(), chunk, sizeof chunk);
        if (got == 0)
            return true;
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        text.append(chunk, static_cast<std::size_t>(got));
    }
}

// Parsed files by path. A lookup costs a stat; the file is parsed again only when it changed.
std::map<std::string, ParsedProfile>& Cache()
{
    static std::map<std::string, ParsedProfile> cache;
    return cache;
}

// The pointer leads into the cache, so it holds only until a later call for the same path replaces
// or erases the entry. Null means the file is missing, not regular or unreadable.
const ParsedProfile* CurrentProfile(const std::string& path)
{
    auto& cache = Cache();
    const auto cached = cache.find(path);
    struct stat status;
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
    {
        // Without this, the text of a file that is gone would stay in memory under its path.
        if (cached != cache.end())
            cache.erase(cached);
        return nullptr;
    }
    if (cached != cache.end() && cached->second.identity == IdentityOf(status))
        return &cached->second;

    // Filled apart from the cache, so a failed read never leaves a half-built entry. The identity
    // comes from the opened file, not from the stat above: if the file is replaced between the
    // two, the entry still describes the text that was parsed.
    ParsedProfile profile;
    std::string text;
    if (!ReadWholeFile(path, profile.identity, text))
    {
        if (cached != cache.end())
            cache.erase(cached);
        return nullptr;
    }
    profile.sections = Internal::ParseProfileText(text);
    ParsedProfile& stored = cache[path];
    stored = std::move(profile);
    return &stored;
}

std::string CutToBuffer(std::string text, std::size_t bufferSize)
{
    // One place is kept for the terminating null: a size of 8 leaves 7 characters, so "detection"
    // becomes "detecti". Zero is handled apart because 0 - 1 would wrap to the largest size and
    // cut nothing.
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
    // Reached when the file, the section or the key is missing. A key present with an empty value
    // returns that empty value instead.
    return CutToBuffer(defaultText, bufferSize);
}

}  // namespace Platform
