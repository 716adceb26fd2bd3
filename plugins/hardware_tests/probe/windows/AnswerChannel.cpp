#include "../Probes.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace HardwareTests::Probe
{
std::FILE* TakeAnswerChannel()
{
    // The answers go on a copy of the standard output the program was started with; standard
    // output itself (the C runtime's descriptor and the process's handle) then leads to NUL, so
    // whatever a driver prints is lost rather than read as an answer.
    std::fflush(stdout);
    const int answers = _dup(_fileno(stdout));
    if (answers < 0)
        return nullptr;
    const int nowhere = _open("NUL", _O_WRONLY);
    if (nowhere < 0 || _dup2(nowhere, _fileno(stdout)) != 0)
    {
        _close(answers);
        if (nowhere >= 0)
            _close(nowhere);
        return nullptr;
    }
    _close(nowhere);
    SetStdHandle(STD_OUTPUT_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout))));
    std::FILE* channel = _fdopen(answers, "w");
    if (channel == nullptr)
        _close(answers);
    return channel;
}
}  // namespace HardwareTests::Probe
