#pragma once

// Runs a program of the test suite in a process of its own and collects what it prints.

#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

struct ProgramRun
{
    int exitStatus = -1;  ///< -1 when the program could not be run or did not exit by itself
    std::string output;   ///< what it wrote to its standard output, byte for byte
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
}  // namespace RunProgramDetail

inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& workingDirectory)
{
    using RunProgramDetail::Handle;
    std::string line;
    RunProgramDetail::AppendQuoted(line, program);
    for (const std::string& argument : arguments)
    {
        line += ' ';
        RunProgramDetail::AppendQuoted(line, argument);
    }

    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Handle readEnd, writeEnd;
    if (!CreatePipe(&readEnd.Get(), &writeEnd.Get(), &inherited, 0) ||
        !SetHandleInformation(readEnd.Get(), HANDLE_FLAG_INHERIT, 0))
        return ProgramRun();

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd.Get();
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(program.c_str(), &line[0], nullptr, nullptr, TRUE, 0, nullptr, workingDirectory.c_str(),
                        &startup, &process))
        return ProgramRun();
    const Handle processHandle(process.hProcess), threadHandle(process.hThread);
    writeEnd.Close();  // the child holds the only write end now, so reading ends when it exits

    ProgramRun run;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(readEnd.Get(), chunk, sizeof chunk, &got, nullptr) && got > 0)
        run.output.append(chunk, got);
    DWORD status = 0;
    if (WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 && GetExitCodeProcess(process.hProcess, &status))
        run.exitStatus = static_cast<int>(status);
    return run;
}
#else
inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& workingDirectory)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int output[2];
    if (pipe(output) != 0)
        return ProgramRun();
    const pid_t child = fork();
    if (child == 0)
    {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        if (chdir(workingDirectory.c_str()) == 0)
            execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(output[1]);
    ProgramRun run;
    char chunk[4096];
    for (ssize_t got; (got = read(output[0], chunk, sizeof chunk)) > 0;)
        run.output.append(chunk, static_cast<std::size_t>(got));
    close(output[0]);

    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.exitStatus = WEXITSTATUS(status);
    return run;
}
#endif
