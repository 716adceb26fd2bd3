#pragma once

// Runs a program of the test suite in a process of its own and collects what it prints.

#include <string>
#include <thread>
#include <vector>

#if defined(_WIN32)
#include <windows.h>

#include <cstring>
#else
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#endif

struct ProcessRun
{
    int exitStatus = -1;  ///< -1 when the program could not be run or did not exit by itself
    std::string out;      ///< what it wrote to its standard output, byte for byte
    std::string err;      ///< what it wrote to its standard error, when asked to collect it
};

struct ProcessSetup
{
    std::string workingDirectory;          ///< empty: the current one
    std::vector<std::string> environment;  ///< "NAME=value" entries set on top of the current environment
    bool collectErrors = false;            ///< collect standard error instead of sharing this process's
};

#if defined(_WIN32)
namespace RunProgramDetail
{
// One argument as the C runtime's command-line parser reads it back: quoted, with the
// backslashes before a quote (and before the closing quote) doubled.
inline void AppendQuoted(std::string& line, const std::string& argument)
{
    line += '"';
    std::size_t backslashes = 0;
    for (const char c : argument)
    {
        if (c == '\\')
        {
            ++backslashes;
            continue;
        }
        line.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, '\\');
    line += '"';
}

// The current environment with the entries set on top (names compare without regard to case),
// as the block CreateProcessA takes: every entry with its NUL, then one more NUL.
inline std::string EnvironmentBlock(const std::vector<std::string>& entries)
{
    auto nameOf = [](const std::string& entry) {
        std::string name = entry.substr(0, entry.find('=', 1));
        for (char& c : name)
            c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        return name;
    };
    std::vector<std::string> all;
    char* const current = GetEnvironmentStringsA();
    for (const char* entry = current; entry != nullptr && *entry != '\0'; entry += std::strlen(entry) + 1)
        all.emplace_back(entry);
    FreeEnvironmentStringsA(current);
    for (const std::string& entry : entries)
    {
        bool replaced = false;
        for (std::string& existing : all)
        {
            if (nameOf(existing) == nameOf(entry))
            {
                existing = entry;
                replaced = true;
            }
        }
        if (!replaced)
            all.push_back(entry);
    }
    std::string block;
    for (const std::string& entry : all)
        block += entry + '\0';
    return block + '\0';
}

class Handle
{
public:
    explicit Handle(HANDLE handle = nullptr) : m_handle(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Close(); }
    void Close()
    {
        if (m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
        m_handle = nullptr;
    }
    HANDLE& Get() { return m_handle; }

private:
    HANDLE m_handle;
};

// A pipe whose write end the child inherits.
struct Pipe
{
    Handle read, write;
    bool Open()
    {
        SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        return CreatePipe(&read.Get(), &write.Get(), &inherited, 0) &&
               SetHandleInformation(read.Get(), HANDLE_FLAG_INHERIT, 0);
    }
};

inline void ReadAll(HANDLE from, std::string& text)
{
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(from, chunk, sizeof chunk, &got, nullptr) && got > 0)
        text.append(chunk, got);
}
}  // namespace RunProgramDetail

inline ProcessRun RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                             const ProcessSetup& setup = {})
{
    using namespace RunProgramDetail;
    std::string line;
    AppendQuoted(line, program);
    for (const std::string& argument : arguments)
    {
        line += ' ';
        AppendQuoted(line, argument);
    }
    Pipe out, err;
    if (!out.Open() || (setup.collectErrors && !err.Open()))
        return ProcessRun();
    std::string environment = setup.environment.empty() ? std::string() : EnvironmentBlock(setup.environment);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out.write.Get();
    startup.hStdError = setup.collectErrors ? err.write.Get() : GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(program.c_str(), &line[0], nullptr, nullptr, TRUE, 0,
                        environment.empty() ? nullptr : &environment[0],
                        setup.workingDirectory.empty() ? nullptr : setup.workingDirectory.c_str(), &startup, &process))
        return ProcessRun();
    const Handle processHandle(process.hProcess), threadHandle(process.hThread);
    // The child holds the only write ends now, so reading ends when it exits.
    out.write.Close();
    err.write.Close();

    ProcessRun run;
    std::thread errors;
    if (setup.collectErrors)
        errors = std::thread([&] { ReadAll(err.read.Get(), run.err); });
    ReadAll(out.read.Get(), run.out);
    if (errors.joinable())
        errors.join();
    DWORD status = 0;
    if (WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 && GetExitCodeProcess(process.hProcess, &status))
        run.exitStatus = static_cast<int>(status);
    return run;
}
#else
namespace RunProgramDetail
{
inline void ReadAll(int from, std::string& text)
{
    char chunk[4096];
    for (ssize_t got; (got = read(from, chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<std::size_t>(got));
    close(from);
}
}  // namespace RunProgramDetail

inline ProcessRun RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                             const ProcessSetup& setup = {})
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int out[2], err[2] = {-1, -1};
    if (pipe(out) != 0)
        return ProcessRun();
    if (setup.collectErrors && pipe(err) != 0)
    {
        close(out[0]);
        close(out[1]);
        return ProcessRun();
    }
    const pid_t child = fork();
    if (child == 0)
    {
        dup2(out[1], STDOUT_FILENO);
        if (setup.collectErrors)
            dup2(err[1], STDERR_FILENO);
        for (const int descriptor : {out[0], out[1], err[0], err[1]})
        {
            if (descriptor >= 0)
                close(descriptor);
        }
        for (const std::string& entry : setup.environment)
            putenv(const_cast<char*>(entry.c_str()));
        if (setup.workingDirectory.empty() || chdir(setup.workingDirectory.c_str()) == 0)
            execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    if (setup.collectErrors)
        close(err[1]);

    ProcessRun run;
    std::thread errors;
    if (setup.collectErrors)
        errors = std::thread([&] { RunProgramDetail::ReadAll(err[0], run.err); });
    RunProgramDetail::ReadAll(out[0], run.out);
    if (errors.joinable())
        errors.join();

    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.exitStatus = WEXITSTATUS(status);
    return run;
}
#endif
