#include "../Probes.h"

#include <fcntl.h>
#include <unistd.h>

namespace HardwareTests::Probe
{
std::FILE* TakeAnswerChannel()
{
    // The answers go on a copy of the standard output the program was started with; standard
    // output itself then leads nowhere, so whatever a driver or layer prints is lost rather than
    // read as an answer.
    const int answers = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (answers < 0)
        return nullptr;
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0 || dup2(nowhere, STDOUT_FILENO) < 0)
    {
        // Better no answer than one a driver may write into.
        close(answers);
        if (nowhere >= 0)
            close(nowhere);
        return nullptr;
    }
    close(nowhere);
    std::FILE* channel = fdopen(answers, "w");
    if (channel == nullptr)
        close(answers);
    return channel;
}
}  // namespace HardwareTests::Probe
