#include "../ProbeProcess.h"

#include <windows.h>

#include <cstdio>

namespace HardwareTests
{
namespace
{
// Closes its handle when the scope ends, so the early returns of RunProbeProgram release what was
// opened. Copying is deleted because two owners would close one handle twice.
class OwnedHandle
{
public:
    OwnedHandle() = default;
    ~OwnedHandle() { Close(); }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    // The slot is overwritten without closing what it held, so use this on an empty object only.
    HANDLE* Out() { return &m_handle; }
    HANDLE Get() const { return m_handle; }
    void Close()
    {
        // CreateFileA reports failure as INVALID_HANDLE_VALUE rather than null, so both count as
        // empty.
        if (m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
        m_handle = nullptr;
    }

private:
    HANDLE m_handle = nullptr;
};

// One argument as the C runtime's command-line parser reads it back.
void AppendQuoted(std::string& line, const std::string& argument)
{
    line += " \"";
    std::size_t backslashes = 0;
    for (const char c : argument)
    {
        if (c == '\\')
        {
            ++backslashes;
            continue;
        }
        // Backslashes are special only before a quote: one followed by a quote becomes three and
        // the quote, one before a letter stays one.
        line.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        line += c;
    }
    // Doubled because the closing quote comes next: an argument ending in one backslash gets two,
    // and the quote still closes it.
    line.append(backslashes * 2, '\\');
    line += '"';
}

std::string ErrorText(const char* what)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s (error %lu)", what, GetLastError());
    return text;
}

// Appends what was read, up to maxBytes in all; false once the output would pass it.
bool Append(std::string& out, const char* bytes, DWORD got, std::size_t maxBytes)
{
    if (got > maxBytes - out.size())
    {
        out.append(bytes, maxBytes - out.size());
        return false;
    }
    out.append(bytes, got);
    return true;
}

// Reads what the pipe holds now, without waiting; false once the output passes maxBytes.
bool Drain(HANDLE pipe, std::string& out, std::size_t maxBytes)
{
    DWORD available = 0;
    while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0)
    {
        char buffer[4096];
        DWORD got = 0;
        if (!ReadFile(pipe, buffer, available < sizeof buffer ? available : sizeof buffer, &got, nullptr) || got == 0)
            return true;
        if (!Append(out, buffer, got, maxBytes))
            return false;
    }
    return true;
}
}  // namespace

ProbeRun RunProbeProgram(const std::string& program, const std::vector<std::string>& arguments, int timeoutMs,
                         std::size_t maxBytes)
{
    ProbeRun run;
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    OwnedHandle readEnd;
    OwnedHandle writeEnd;
    // Room for every answer, so that the program never waits for the reader.
    if (!CreatePipe(readEnd.Out(), writeEnd.Out(), &inherit, 1 << 20))
    {
        run.error = ErrorText("no pipe");
        return run;
    }
    SetHandleInformation(readEnd.Get(), HANDLE_FLAG_INHERIT, 0);
    OwnedHandle nowhere;
    *nowhere.Out() = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                 OPEN_EXISTING, 0, nullptr);

    std::string line;
    AppendQuoted(line, program);
    for (const std::string& argument : arguments)
        AppendQuoted(line, argument);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nowhere.Get();
    startup.hStdOutput = writeEnd.Get();
    startup.hStdError = nowhere.Get();
    PROCESS_INFORMATION process{};
    // The line's own buffer: CreateProcessA may write into it.
    if (!CreateProcessA(program.c_str(), &line[1], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &process))
    {
        run.error = program + " cannot be started " + ErrorText("");
        return run;
    }
    OwnedHandle child;
    *child.Out() = process.hProcess;
    CloseHandle(process.hThread);
    writeEnd.Close();
    run.started = true;

    // Read as it comes, so that a full pipe never holds the program up, until it ends or the
    // deadline passes.
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    for (;;)
    {
        if (!Drain(readEnd.Get(), run.out, maxBytes))
        {
            run.overflowed = true;
            break;
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
        {
            run.timedOut = true;
            break;
        }
        const DWORD left = static_cast<DWORD>(deadline - now);
        if (WaitForSingleObject(child.Get(), left < 10 ? left : 10) == WAIT_OBJECT_0)
            break;
    }
    if (run.timedOut || run.overflowed)
    {
        TerminateProcess(child.Get(), 1);
        WaitForSingleObject(child.Get(), 5000);
        return run;
    }
    DWORD exitCode = 0;
    if (GetExitCodeProcess(child.Get(), &exitCode))
    {
        // An exception that ended the program leaves its NTSTATUS (0xC0000005: access violation).
        if ((exitCode & 0xc0000000u) == 0xc0000000u)
        {
            char text[32];
            std::snprintf(text, sizeof text, "exception 0x%08lx", static_cast<unsigned long>(exitCode));
            run.killedBy = text;
        }
        else
            run.exitCode = static_cast<int>(exitCode);
    }
    // The program has ended and its end of the pipe with it: read what is left up to the end.
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(readEnd.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0)
        if (!Append(run.out, buffer, got, maxBytes))
        {
            run.overflowed = true;
            break;
        }
    return run;
}

std::string OwnModuleDirectory()
{
    HMODULE self = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&OwnModuleDirectory), &self))
        return std::string();
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(self, path, sizeof path);
    // A length equal to the buffer size means the path was cut.
    if (length == 0 || length >= sizeof path)
        return std::string();
    const std::string file(path, length);
    const std::size_t slash = file.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : file.substr(0, slash);
}
}  // namespace HardwareTests
