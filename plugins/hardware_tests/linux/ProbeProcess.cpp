/*
 * Starts a helper program with its output on a pipe and collects that output under one deadline.
 * RunProbeProgram first reads until end of output, the deadline or the size cap, then waits for
 * the program to end in what is left of the same time. Past the deadline or the cap it kills the
 * child. Once started, the child is waited for on each of these ways out, so that it does not stay
 * behind as a zombie. Pipe and SpawnActions release their resources on every return.
 */
#include "../ProbeProcess.h"

#include "common/linux/LoadedObject.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

extern char** environ;

namespace HardwareTests
{
namespace
{
// The monotonic clock does not jump when the system time is set, so a deadline keeps its length.
long long NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

class Pipe
{
public:
    // Close-on-exec keeps both ends out of the started program; only the copy made on its standard
    // output stays open there.
    Pipe() { m_ok = pipe2(m_ends, O_CLOEXEC) == 0; }
    ~Pipe()
    {
        CloseRead();
        CloseWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    bool Ok() const { return m_ok; }
    int Read() const { return m_ends[0]; }
    int Write() const { return m_ends[1]; }
    void CloseRead() { Close(m_ends[0]); }
    void CloseWrite() { Close(m_ends[1]); }

private:
    static void Close(int& end)
    {
        if (end >= 0)
            close(end);
        // Marks the end as closed, so the destructor does not close a number that may since belong
        // to another file.
        end = -1;
    }
    int m_ends[2] = {-1, -1};
    bool m_ok = false;
};

// The name a report shows for the signal: the common ones by name, any other by number.
std::string SignalName(int signal)
{
    static const struct
    {
        int number;
        const char* name;
    } names[] = {{SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"}, {SIGILL, "SIGILL"}, {SIGFPE, "SIGFPE"},
                 {SIGABRT, "SIGABRT"}, {SIGKILL, "SIGKILL"}, {SIGTERM, "SIGTERM"}, {SIGPIPE, "SIGPIPE"},
                 {SIGTRAP, "SIGTRAP"}, {SIGSYS, "SIGSYS"}, {SIGXCPU, "SIGXCPU"}, {SIGXFSZ, "SIGXFSZ"}};
    for (const auto& entry : names)
        if (entry.number == signal)
            return entry.name;
    return "signal " + std::to_string(signal);
}

class SpawnActions
{
public:
    SpawnActions() { posix_spawn_file_actions_init(&m_actions); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&m_actions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    posix_spawn_file_actions_t* Get() { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};
}  // namespace

ProbeRun RunProbeProgram(const std::string& program, const std::vector<std::string>& arguments, int timeoutMs,
                         std::size_t maxBytes)
{
    ProbeRun run;
    Pipe output;
    if (!output.Ok())
    {
        run.error = std::string("no pipe: ") + std::strerror(errno);
        return run;
    }
    // The child's standard output is the pipe; its input and errors go nowhere.
    SpawnActions actions;
    posix_spawn_file_actions_adddup2(actions.Get(), output.Write(), STDOUT_FILENO);
    posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(actions.Get(), STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The pointers refer to the caller's strings, which outlive the spawn; the list must end with
    // a null pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = -1;
    // The error number is returned, not left in errno. The path is used as given, without a search
    // of PATH.
    const int spawned = posix_spawn(&child, program.c_str(), actions.Get(), nullptr, argv.data(), environ);
    // The parent's write end must go before reading starts: while it is open, the pipe never
    // reports end of output.
    output.CloseWrite();
    if (spawned != 0)
    {
        run.error = program + " cannot be started: " + std::strerror(spawned);
        return run;
    }
    run.started = true;

    const long long deadline = NowMs() + timeoutMs;
    char buffer[4096];
    for (;;)
    {
        // Worked out anew each round, so neither a signal nor a slow trickle of output extends the
        // deadline.
        const long long left = deadline - NowMs();
        if (left <= 0)
        {
            run.timedOut = true;
            break;
        }
        pollfd wait{output.Read(), POLLIN, 0};
        const int ready = poll(&wait, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
        {
            run.timedOut = true;
            break;
        }
        const ssize_t got = read(output.Read(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;  // end of output: the program is done (or closed it, and ends soon)
        // The stored size never exceeds maxBytes, so the subtraction cannot wrap. With a cap of
        // 10000 and 8192 bytes stored, a read of 4096 keeps 1808 and counts as overflow; output of
        // exactly the cap does not.
        if (static_cast<std::size_t>(got) > maxBytes - run.out.size())
        {
            // No answer is this long: what it would write next is not read, nor kept.
            run.out.append(buffer, maxBytes - run.out.size());
            run.overflowed = true;
            break;
        }
        run.out.append(buffer, static_cast<std::size_t>(got));
    }
    // A program that closed its output may still be running: it gets until the deadline too.
    int status = 0;
    // With WNOHANG, 0 means still running. Once the child has ended, this call reaps it and fills
    // status.
    while (!run.timedOut && !run.overflowed && waitpid(child, &status, WNOHANG) == 0)
    {
        if (NowMs() >= deadline)
            run.timedOut = true;
        else
            usleep(1000);
    }
    if (run.timedOut || run.overflowed)
    {
        // The child has not been reaped on this path, so its process number still belongs to it.
        // The blocking wait then collects it; exitCode and killedBy keep their defaults.
        kill(child, SIGKILL);
        while (waitpid(child, &status, 0) < 0 && errno == EINTR)
        {
        }
        return run;
    }
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        run.killedBy = SignalName(WTERMSIG(status));
    return run;
}

std::string OwnModuleDirectory()
{
    // This function's own address tells which loaded module holds the code. A path of
    // "plugins/hardware.tst" gives "plugins", one without a slash gives ".".
    PluginCommon::Linux::LoadedObject object;
    if (!PluginCommon::Linux::FindLoadedObject(reinterpret_cast<const void*>(&OwnModuleDirectory), object))
        return std::string();
    const std::string& path = object.path;
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}
}  // namespace HardwareTests
