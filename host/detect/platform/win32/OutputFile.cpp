/*
 * Writes a report so that a failed attempt leaves an existing report in place. The text goes into
 * a temporary file beside the target, which is closed and then renamed over it; a device name is
 * opened and written directly, since it cannot be replaced. Both ways share the write loop, and
 * failures end in one message that names the path and the system's reason. The path check works on
 * its own and writes nothing.
 */
#include "../OutputFile.h"

#include <windows.h>

#include <cctype>
#include <cstdio>
#include <random>

namespace DetectHost
{
namespace OutputFile
{
namespace
{
// Sole owner of a Win32 handle; INVALID_HANDLE_VALUE stands for none. Copying is deleted because
// two owners would close the same handle twice.
class OwnedHandle
{
public:
    explicit OwnedHandle(HANDLE handle) : m_handle(handle) {}
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    ~OwnedHandle() { Close(); }
    HANDLE Get() const { return m_handle; }
    bool Valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    void Reset(HANDLE handle)
    {
        Close();
        m_handle = handle;
    }
    bool Close()
    {
        // Having nothing to close counts as success. The handle is forgotten even when CloseHandle
        // fails, so the destructor does not try it again.
        const bool closed = !Valid() || CloseHandle(m_handle) != 0;
        m_handle = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE m_handle;
};

std::string SystemReason(DWORD code)
{
    char text[512] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        text, sizeof text, nullptr);
    std::string reason(text, length);
    // System messages end in a full stop and a line break, which would split the error line. A
    // code without a message leaves length 0 and gives, for example, "error 12345".
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.'))
        reason.pop_back();
    return reason.empty() ? "error " + std::to_string(code) : reason;
}

bool Fail(std::string& error, const std::string& path, DWORD code)
{
    error = "cannot write the report to " + path + ": " + SystemReason(code);
    return false;
}

// The legacy device names (NUL, CON, COM1, ... in any folder, with any extension) and the
// device namespace (\\.\...): written directly, never replaced.
bool IsDeviceName(const std::string& path)
{
    if (path.rfind("\\\\.\\", 0) == 0 || path.rfind("//./", 0) == 0)
        return true;
    // The colon counts as a separator too, so "C:nul" is seen as NUL. Traced: "C:\out\com1.txt"
    // gives "com1.txt", then "com1", then "COM1", a device; "COM10" has five characters and is an
    // ordinary file.
    const std::size_t slash = path.find_last_of("\\/:");
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    name = name.substr(0, name.find('.'));
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name == "NUL" || name == "CON" || name == "PRN" || name == "AUX" || name == "CONOUT$")
        return true;
    return name.size() == 4 && (name.compare(0, 3, "COM") == 0 || name.compare(0, 3, "LPT") == 0) && name[3] >= '1' &&
           name[3] <= '9';
}

bool WriteAll(HANDLE file, const std::string& text, DWORD& code)
{
    std::size_t done = 0;
    while (done < text.size())
    {
        // At most 1 MiB per call, so the size fits a DWORD whatever the text's length: 2.5 MiB
        // takes at least three calls. A short write just moves done forward, and empty text
        // succeeds without a call.
        const DWORD chunk = static_cast<DWORD>(text.size() - done > (1u << 20) ? (1u << 20) : text.size() - done);
        DWORD wrote = 0;
        if (!WriteFile(file, text.data() + done, chunk, &wrote, nullptr) || wrote == 0)
        {
            code = GetLastError();
            return false;
        }
        done += wrote;
    }
    return true;
}
}  // namespace

bool Acceptable(const std::string& path, std::string& error)
{
    if (IsDeviceName(path))
        return true;
    // A path that does not exist yet passes, as does an existing file; whether it can be written
    // shows only in Write.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    {
        error = "--output names a folder: " + path;
        return false;
    }
    return true;
}

bool Write(const std::string& path, const std::string& text, std::string& error)
{
    DWORD code = 0;
    if (IsDeviceName(path))
    {
        OwnedHandle device(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
        if (!device.Valid())
            return Fail(error, path, GetLastError());
        if (!WriteAll(device.Get(), text, code))
            return Fail(error, path, code);
        return true;
    }
    const std::size_t slash = path.find_last_of("\\/");
    // The temporary file must share the target's folder: without MOVEFILE_COPY_ALLOWED a move to
    // another volume fails.
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    std::random_device random;
    std::string temporary;
    OwnedHandle file(INVALID_HANDLE_VALUE);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        char suffix[16];
        // A dot and eight hex digits need ten bytes with the terminator. "out\report.txt" gets a
        // name like "out\.report.txt.0012ab34.tmp".
        std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned int>(random()));
        temporary = folder + "." + name + suffix + ".tmp";
        // Made exclusively: an existing file of that name is never written through.
        HANDLE made = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
        if (made != INVALID_HANDLE_VALUE)
        {
            file.Reset(made);
            break;
        }
        // Only a name already taken is worth another draw; a missing folder or denied access would
        // fail the same way each time.
        if (GetLastError() != ERROR_FILE_EXISTS)
            return Fail(error, path, GetLastError());
    }
    if (!file.Valid())
        return Fail(error, path, ERROR_FILE_EXISTS);
    const bool written = WriteAll(file.Get(), text, code);
    // The file is opened without sharing, so it must be closed before the move. A close error
    // counts only if the writing succeeded, which keeps the first cause.
    if (!file.Close() && written)
        code = GetLastError();
    if (!written || code != 0 ||
        !MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    {
        // Read before DeleteFileA, which can overwrite the last error.
        if (code == 0)
            code = GetLastError();
        DeleteFileA(temporary.c_str());
        return Fail(error, path, code);
    }
    return true;
}
}  // namespace OutputFile
}  // namespace DetectHost
