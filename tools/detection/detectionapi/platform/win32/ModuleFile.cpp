// The header check of a module on Windows: PE. Only the file's headers are read (ReadFile, never
// mapped), so a file that fails costs a few kilobytes of reading and nothing else.
#include "detectionapi/platform/ModuleFile.h"

#include "detectionapi/platform/win32/internal/ScopedHandle.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace Platform
{
namespace
{
using FileHandle = Internal::ScopedHandle<CloseHandle>;

// Succeeds only when all size bytes arrive: a read cut off by the end of the file counts as a
// failure, so no caller works on a half-filled header.
bool ReadAt(HANDLE file, std::uint64_t offset, void* buffer, DWORD size)
{
    // The file is opened without FILE_FLAG_OVERLAPPED, so the read still blocks; the structure
    // only carries the position, split into two 32-bit halves, and no seek is needed first.
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset & 0xffffffffu);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    return ReadFile(file, buffer, size, &got, &position) != FALSE && got == size;
}

bool Inside(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize)
{
    // Subtracting keeps the sum of offset and size from wrapping round. With 1000 bytes, offset
    // 900 and size 200, 200 is compared with the 100 left and fails; an empty range at 1000
    // passes.
    return offset <= fileSize && size <= fileSize - offset;
}

// Always false, so that a check can set its reason and leave in one return statement.
bool Fail(std::string& problem, std::string text)
{
    problem = std::move(text);
    return false;
}

// The headers of the module holding this code, as the loader mapped them: they name the machine
// and the optional header's kind this process runs with.
const IMAGE_NT_HEADERS* OwnHeaders()
{
    HMODULE own = nullptr;
    // An address inside this module finds it, and its reference count stays as it was, so there is
    // nothing to free.
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&OwnHeaders), &own))
        return nullptr;
    const auto* base = reinterpret_cast<const unsigned char*>(own);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    return reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
}
}  // namespace

// Follows the chain of headers, each giving the place of the next: DOS header, PE signature and
// file header, optional header, section table. The first check that fails ends it; problem is
// written only then. LoadModule runs this before the system loader sees the file.
bool CheckModuleFile(const std::string& path, std::string& problem)
{
    // Writing is not shared: the open fails while someone holds the file open for writing, and
    // nobody can start writing during the check.
    const FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid())
        return Fail(problem, "cannot open the file (error " + std::to_string(GetLastError()) + ")");
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0)
        return Fail(problem, "cannot read the file's size");
    const auto fileSize = static_cast<std::uint64_t>(size.QuadPart);

    IMAGE_DOS_HEADER dos{};
    // e_lfanew is signed; a negative one would turn into a huge offset when widened below.
    if (!ReadAt(file.Get(), 0, &dos, sizeof dos) || dos.e_magic != IMAGE_DOS_SIGNATURE || dos.e_lfanew < 0)
        return Fail(problem, "not a PE module");
    const auto ntOffset = static_cast<std::uint64_t>(dos.e_lfanew);
    DWORD signature = 0;
    IMAGE_FILE_HEADER header{};
    if (!ReadAt(file.Get(), ntOffset, &signature, sizeof signature) || signature != IMAGE_NT_SIGNATURE)
        return Fail(problem, "not a PE module");
    if (!ReadAt(file.Get(), ntOffset + sizeof signature, &header, sizeof header))
        return Fail(problem, "the file is cut short: it ends inside its PE header");

    const IMAGE_NT_HEADERS* own = OwnHeaders();
    // Without headers of its own to compare with, the machine check is skipped; the optional
    // header's magic must still match.
    if (own != nullptr && header.Machine != own->FileHeader.Machine)
        return Fail(problem, "built for another machine (PE machine " + std::to_string(header.Machine) +
                                 ", this process " + std::to_string(own->FileHeader.Machine) + ")");
    if ((header.Characteristics & IMAGE_FILE_DLL) == 0)
        return Fail(problem, "a program, not a module");

    const std::uint64_t optionalOffset = ntOffset + sizeof signature + sizeof header;
    WORD magic = 0;
    if (header.SizeOfOptionalHeader < sizeof(IMAGE_OPTIONAL_HEADER) ||
        !ReadAt(file.Get(), optionalOffset, &magic, sizeof magic))
        return Fail(problem, "the file is cut short: it ends inside its optional header");
    if (magic != IMAGE_NT_OPTIONAL_HDR_MAGIC)
        return Fail(problem, "a module of another word size than this process");
    IMAGE_OPTIONAL_HEADER optional{};
    if (!ReadAt(file.Get(), optionalOffset, &optional, sizeof optional))
        return Fail(problem, "the file is cut short: it ends inside its optional header");
    if (optional.SizeOfHeaders > fileSize)
        return Fail(problem, "the file is cut short: its headers end past its " + std::to_string(fileSize) + " bytes");

    // The table's place follows from the size the file states, not from the structure's, as the
    // optional header may be longer.
    const std::uint64_t tableOffset = optionalOffset + header.SizeOfOptionalHeader;
    // At most 65535 sections of 40 bytes, 2621400 in all, so the cast to DWORD below loses
    // nothing.
    const std::uint64_t tableSize = std::uint64_t{header.NumberOfSections} * sizeof(IMAGE_SECTION_HEADER);
    if (!Inside(tableOffset, tableSize, fileSize))
        return Fail(problem, "the file is cut short: its section table ends past its " + std::to_string(fileSize) +
                                 " bytes");
    std::vector<IMAGE_SECTION_HEADER> sections(header.NumberOfSections);
    if (!sections.empty() &&
        !ReadAt(file.Get(), tableOffset, sections.data(), static_cast<DWORD>(tableSize)))
        return Fail(problem, "cannot read the section table");
    for (std::size_t i = 0; i < sections.size(); ++i)
    {
        const IMAGE_SECTION_HEADER& section = sections[i];
        // In a file of 4500 bytes, a section at 4096 with 512 bytes has only 404 left and is
        // reported as ending at byte 4608.
        if (!Inside(section.PointerToRawData, section.SizeOfRawData, fileSize))
            return Fail(problem, "the file is cut short: section " + std::to_string(i) + " ends at byte " +
                                     std::to_string(std::uint64_t{section.PointerToRawData} + section.SizeOfRawData) +
                                     " of " + std::to_string(fileSize));
    }
    return true;
}
}  // namespace Platform
