#include "detectionapi/platform/ExecutablePath.h"

#include <unistd.h>

#include <string>

namespace Platform
{

std::string GetExecutablePath()
{
    // readlink neither reports the link's length nor terminates the text: a result that fills the
    // buffer may have been cut, so grow the buffer until the text fits with room to spare.
    std::string buffer(256, '\0');
    for (;;)
    {
        const ssize_t length = readlink("/proc/self/exe", &buffer[0], buffer.size());
        if (length < 0)
            return std::string();
        if (static_cast<std::size_t>(length) < buffer.size())
        {
            buffer.resize(static_cast<std::size_t>(length));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string GetExecutableDirectory()
{
    std::string path = GetExecutablePath();
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    path.erase(slash + 1);
    return path;
}

}  // namespace Platform
