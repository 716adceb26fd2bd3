// The header check of a module on POSIX: ELF. Only the file's headers are read (with pread, never
// mapped), so a file that fails costs a few hundred bytes of reading and nothing else.
#include "detectionapi/platform/ModuleFile.h"

#include "detectionapi/platform/posix/internal/LoadedObject.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace Platform
{
namespace
{
// Closes the descriptor when the check is over; keeps the first bytes of the file at hand.
class ReadOnlyFile
{
public:
    // Without blocking and without a controlling terminal: whatever passed the type check may
    // still be swapped for a FIFO or a terminal before the open.
    explicit ReadOnlyFile(const std::string& path)
        : m_Descriptor(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY))
    {
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ~ReadOnlyFile()
    {
        if (m_Descriptor >= 0)
            close(m_Descriptor);
    }

    int Descriptor() const { return m_Descriptor; }

    // Reads the first bytes of a file of fileSize bytes at once: the ELF header and, in every
    // usual module, the program header table lie there, so the checks of both cost one read.
    void ReadHead(std::uint64_t fileSize)
    {
        const std::size_t size = fileSize < m_Head.size() ? static_cast<std::size_t>(fileSize) : m_Head.size();
        m_HeadSize = ReadFromFile(0, m_Head.data(), size) ? size : 0;
    }

    // Reads exactly size bytes at offset; false for a short read or an error.
    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const
    {
        if (offset <= m_HeadSize && size <= m_HeadSize - offset)
        {
            std::memcpy(buffer, m_Head.data() + offset, size);
            return true;
        }
        return ReadFromFile(offset, buffer, size);
    }

private:
    bool ReadFromFile(std::uint64_t offset, void* buffer, std::size_t size) const
    {
        auto* bytes = static_cast<char*>(buffer);
        while (size > 0)
        {
            const ssize_t got = pread(m_Descriptor, bytes, size, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            bytes += got;
            offset += static_cast<std::uint64_t>(got);
            size -= static_cast<std::size_t>(got);
        }
        return true;
    }

    int m_Descriptor;
    std::array<char, 4096> m_Head{};
    std::size_t m_HeadSize = 0;
};

// The ELF header of the module holding this code, as the loader mapped it: it names the machine,
// word size and byte order this process runs with, whatever the build's target.
const ElfW(Ehdr)& OwnHeader()
{
    static const ElfW(Ehdr) header = [] {
        ElfW(Ehdr) own{};
        Internal::LoadedObject object;
        if (Internal::FindLoadedObject(reinterpret_cast<const void*>(&OwnHeader), object) && object.header != nullptr)
            std::memcpy(&own, object.header, sizeof own);
        return own;
    }();
    return header;
}

// Whether [offset, offset + size) lies inside a file of fileSize bytes, without overflow.
bool Inside(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize)
{
    return offset <= fileSize && size <= fileSize - offset;
}

std::string Number(std::uint64_t value)
{
    return std::to_string(value);
}

bool Fail(std::string& problem, std::string text)
{
    problem = std::move(text);
    return false;
}

// A position-independent program has the type of a library; its dynamic section tells it apart.
bool IsProgram(const ReadOnlyFile& file, const ElfW(Phdr)& dynamic)
{
    const std::size_t count = static_cast<std::size_t>(dynamic.p_filesz / sizeof(ElfW(Dyn)));
    std::vector<ElfW(Dyn)> entries(count);
    if (count == 0 || !file.ReadAt(dynamic.p_offset, entries.data(), count * sizeof(ElfW(Dyn))))
        return false;
    for (const ElfW(Dyn)& entry : entries)
    {
        if (entry.d_tag == DT_NULL)
            break;
        if (entry.d_tag == DT_FLAGS_1 && (entry.d_un.d_val & DF_1_PIE) != 0)
            return true;
    }
    return false;
}
}  // namespace

bool CheckModuleFile(const std::string& path, std::string& problem)
{
    // The type first: opening a FIFO waits for a writer, and opening a device may act on it.
    struct stat named{};
    if (stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode))
        return Fail(problem, "not a regular file");
    ReadOnlyFile file(path);
    if (file.Descriptor() < 0)
        return Fail(problem, std::string("cannot open the file: ") + std::strerror(errno));
    struct stat status{};
    if (fstat(file.Descriptor(), &status) != 0 || !S_ISREG(status.st_mode))
        return Fail(problem, "not a regular file");
    const auto fileSize = static_cast<std::uint64_t>(status.st_size);
    file.ReadHead(fileSize);

    unsigned char ident[EI_NIDENT] = {};
    if (!file.ReadAt(0, ident, sizeof ident) || std::memcmp(ident, ELFMAG, SELFMAG) != 0)
        return Fail(problem, "not an ELF module");
    // The word size and byte order of this process are those it was built for; the headers of a
    // module that shares them read as this process's own structures.
    constexpr unsigned char ownClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
    constexpr unsigned char ownData = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;
    if (ident[EI_CLASS] != ownClass)
        return Fail(problem, ident[EI_CLASS] == ELFCLASS32 ? "a 32-bit module in a 64-bit process"
                                                           : "a module of another word size than this process");
    if (ident[EI_DATA] != ownData)
        return Fail(problem, "a module of the other byte order");

    ElfW(Ehdr) header{};
    if (!file.ReadAt(0, &header, sizeof header))
        return Fail(problem, "the file ends inside its ELF header");
    // The machine is read from this process's own mapped header rather than fixed per build, so
    // every architecture the library is built for knows its own.
    const ElfW(Ehdr)& own = OwnHeader();
    if (std::memcmp(own.e_ident, ELFMAG, SELFMAG) == 0 && header.e_machine != own.e_machine)
        return Fail(problem, "built for another machine (ELF machine " + Number(header.e_machine) +
                                 ", this process " + Number(own.e_machine) + ")");
    if (header.e_type != ET_DYN)
        return Fail(problem, header.e_type == ET_EXEC ? "a program, not a module" : "not a shared module");
    if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0 || header.e_phnum == PN_XNUM)
        return Fail(problem, "no usable program header table");

    const std::uint64_t tableSize = std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr));
    if (!Inside(header.e_phoff, tableSize, fileSize))
        return Fail(problem, "the file is cut short: its program header table ends past its " + Number(fileSize) +
                                 " bytes");
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    if (!file.ReadAt(header.e_phoff, segments.data(), static_cast<std::size_t>(tableSize)))
        return Fail(problem, "cannot read the program header table");

    const ElfW(Phdr)* dynamic = nullptr;
    for (std::size_t i = 0; i < segments.size(); ++i)
    {
        const ElfW(Phdr)& segment = segments[i];
        // Every segment with bytes in the file is read by the loader, through the mapping of a
        // loadable one or on its own (notes, the interpreter name).
        if (!Inside(segment.p_offset, segment.p_filesz, fileSize))
            return Fail(problem, "the file is cut short: segment " + Number(i) + " ends at byte " +
                                     Number(segment.p_offset + segment.p_filesz) + " of " + Number(fileSize));
        if (segment.p_type == PT_DYNAMIC)
            dynamic = &segment;
    }
    if (dynamic != nullptr && IsProgram(file, *dynamic))
        return Fail(problem, "a program, not a module");
    return true;
}
}  // namespace Platform
