/*
 * Creates a hidden, uniquely named scratch file in a folder and reads and writes it at given
 * offsets through one unbuffered handle. OpenScratchFile builds the path, opens the handle and
 * passes it to a WindowsScratchFile, which owns it from then on. StartDirectReads belongs between
 * the writes and the reads: it flushes the data and refuses where a read figure would not be the
 * disk's. Failures are reported through reason, with a false or null result.
 */
#include "../StorageSpeed.h"

#include <windows.h>

#include <random>
#include <vector>

namespace BenchmarkTests
{
namespace
{
std::string SystemError(const std::string& what, DWORD error)
{
    return what + ": error " + std::to_string(error);
}

std::wstring Wide(const std::string& utf8)
{
    if (utf8.empty())
        return std::wstring();
    // The first call only measures. The length is passed explicitly, so no terminating null is
    // counted; invalid UTF-8 yields 0 and so an empty string, which OpenScratchFile reports as a
    // bad path.
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (length <= 0)
        return std::wstring();
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), &wide[0], length);
    return wide;
}

// Opened unbuffered (every read goes to the disk) and to be deleted when its last handle closes,
// also when the process is killed.
class WindowsScratchFile : public ScratchFile
{
public:
    explicit WindowsScratchFile(HANDLE handle) : m_handle(handle) {}
    ~WindowsScratchFile() override { CloseHandle(m_handle); }
    WindowsScratchFile(const WindowsScratchFile&) = delete;
    WindowsScratchFile& operator=(const WindowsScratchFile&) = delete;

    bool Write(std::uint64_t offset, const void* buffer, std::size_t size, std::string& reason) override
    {
        // The handle is not opened for overlapped work, so the call still blocks; the structure
        // only carries the file position. Unbuffered access needs the offset, size and buffer
        // address to be aligned to the disk's sectors.
        OVERLAPPED at = At(offset);
        DWORD written = 0;
        if (!WriteFile(m_handle, buffer, static_cast<DWORD>(size), &written, &at) || written != size)
        {
            reason = SystemError("cannot write the scratch file", GetLastError());
            return false;
        }
        return true;
    }

    bool StartDirectReads(std::string& reason) override
    {
        if (!FlushFileBuffers(m_handle))
        {
            reason = SystemError("cannot flush the scratch file", GetLastError());
            return false;
        }
        // Wine takes FILE_FLAG_NO_BUFFERING but reads through the host's page cache: its figure
        // would be the cache's.
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        if (ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr)
        {
            reason = "under Wine, FILE_FLAG_NO_BUFFERING reads from the page cache: no disk figure";
            return false;
        }
        return true;  // FILE_FLAG_NO_BUFFERING keeps the cache out
    }

    bool Read(std::uint64_t offset, void* buffer, std::size_t size, std::string& reason) override
    {
        OVERLAPPED at = At(offset);
        DWORD read = 0;
        if (!ReadFile(m_handle, buffer, static_cast<DWORD>(size), &read, &at) || read != size)
        {
            reason = SystemError("cannot read the scratch file", GetLastError());
            return false;
        }
        return true;
    }

private:
    static OVERLAPPED At(std::uint64_t offset)
    {
        // The 64-bit offset is split into halves: 5 GiB (0x140000000) becomes Offset 0x40000000
        // and OffsetHigh 1. The zeroed structure leaves hEvent null.
        OVERLAPPED at = {};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        return at;
    }

    HANDLE m_handle;
};
}  // namespace

std::unique_ptr<ScratchFile> OpenScratchFile(const std::string& folder, std::string& reason)
{
    std::random_device random;
    // A separator is added only when the folder does not end in one; an empty folder gets one too,
    // which means the root of the current drive.
    const std::string name = folder + (folder.empty() || (folder.back() != '\\' && folder.back() != '/') ? "\\" : "") +
                             ".detectionapi-speed-" + std::to_string(random()) + ".tmp";
    const std::wstring path = Wide(name);
    if (path.empty())
    {
        reason = "cannot write in " + folder + ": not a UTF-8 path";
        return nullptr;
    }
    // CREATE_NEW fails if the name is already taken, so an existing file is never opened and then
    // deleted on close. Share mode 0 keeps others from opening the file during the measurement.
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE |
                                          FILE_FLAG_NO_BUFFERING | FILE_FLAG_WRITE_THROUGH,
                                      nullptr);
    if (handle == INVALID_HANDLE_VALUE)
    {
        reason = SystemError("cannot write in " + folder, GetLastError());
        return nullptr;
    }
    return std::make_unique<WindowsScratchFile>(handle);
}
}  // namespace BenchmarkTests
