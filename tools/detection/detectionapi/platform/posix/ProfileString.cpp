#include "detectionapi/platform/ProfileString.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>
#include <unordered_map>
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

// Section and key names are kept lower-cased, so a lookup is one hash probe per level.
using Entries = std::unordered_map<std::string, std::string>;

struct ParsedProfile
{
    FileIdentity identity;
    std::unordered_map<std::string, Entries> sections;
};

std::string Lowered(std::string text)
{
    // ASCII only: a locale's case rules must not decide which entry a name finds.
    for (char& c : text)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string Trimmed(const std::string& text, std::size_t begin, std::size_t end)
{
    // CR is a blank here so that CRLF files read like LF files.
    static const char kBlanks[] = " \t\r";
    begin = text.find_first_not_of(kBlanks, begin);
    if (begin == std::string::npos || begin >= end)
        return std::string();
    const std::size_t last = text.find_last_not_of(kBlanks, end - 1);
    return text.substr(begin, last + 1 - begin);
}

std::string Unquoted(std::string value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

void ParseLine(const std::string& line, std::unordered_map<std::string, Entries>& sections, Entries*& current)
{
    const std::string trimmed = Trimmed(line, 0, line.size());
    if (trimmed.empty() || trimmed.front() == ';')
        return;
    if (trimmed.front() == '[')
    {
        const std::size_t close = trimmed.find(']');
        const std::string name =
            Lowered(Trimmed(trimmed, 1, close == std::string::npos ? trimmed.size() : close));
        // A repeated section is ignored whole: the first one with the name is the one read.
        const auto inserted = sections.emplace(name, Entries());
        current = inserted.second ? &inserted.first->second : nullptr;
        return;
    }
    const std::size_t equals = trimmed.find('=');
    if (current == nullptr || equals == std::string::npos)
        return;
    // emplace keeps the first entry of a repeated key.
    current->emplace(Lowered(Trimmed(trimmed, 0, equals)), Unquoted(Trimmed(trimmed, equals + 1, trimmed.size())));
}

std::unordered_map<std::string, Entries> Parse(const std::string& text)
{
    static const char kByteOrderMark[] = "\xEF\xBB\xBF";
    std::size_t begin = text.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0;
    std::unordered_map<std::string, Entries> sections;
    Entries* current = nullptr;
    while (begin < text.size())
    {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        ParseLine(text.substr(begin, end - begin), sections, current);
        begin = end + 1;
    }
    return sections;
}

class FileDescriptor
{
public:
    explicit FileDescriptor(int descriptor) : m_descriptor(descriptor) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (m_descriptor >= 0)
            close(m_descriptor);
    }
    int Get() const { return m_descriptor; }

private:
    int m_descriptor;
};

// Reads the whole file; the identity is taken from the open file, so it belongs to the text read.
bool ReadWholeFile(const std::string& path, FileIdentity& identity, std::string& text)
{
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

const ParsedProfile* CurrentProfile(const std::string& path)
{
    auto& cache = Cache();
    const auto cached = cache.find(path);
    struct stat status;
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
    {
        if (cached != cache.end())
            cache.erase(cached);
        return nullptr;
    }
    if (cached != cache.end() && cached->second.identity == IdentityOf(status))
        return &cached->second;

    ParsedProfile profile;
    std::string text;
    if (!ReadWholeFile(path, profile.identity, text))
    {
        if (cached != cache.end())
            cache.erase(cached);
        return nullptr;
    }
    profile.sections = Parse(text);
    ParsedProfile& stored = cache[path];
    stored = std::move(profile);
    return &stored;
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
        const auto foundSection = profile->sections.find(Lowered(section));
        if (foundSection != profile->sections.end())
        {
            const auto foundKey = foundSection->second.find(Lowered(key));
            if (foundKey != foundSection->second.end())
                return CutToBuffer(foundKey->second, bufferSize);
        }
    }
    return CutToBuffer(defaultText, bufferSize);
}

}  // namespace Platform
