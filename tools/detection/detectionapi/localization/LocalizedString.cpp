#include "detectionapi/localization/LocalizedString.h"

#include "detectionapi/core/internal/LibraryLock.h"

#include <cstddef>
#include <utility>

#include "detectionapi/platform/ExecutablePath.h"
#include "detectionapi/platform/ProfileString.h"

namespace
{

const char kSection[] = "localization";
const char kDefaultFileName[] = "interpreter_local.ini";
// The profile reader returns at most this many characters less one, like a fixed result buffer.
const std::size_t kResultBufferSize = 1024;

// Process-wide, under the library's lock (which also guards the profile reader's file cache).
struct LocalizationState
{
    std::string iniPath;
    bool firstLookup = true;
};

LocalizationState& State()
{
    static LocalizationState state;
    return state;
}

}  // namespace

std::string GetLocalizedString(const char* key)
{
    const Detection::LibraryLock lock;
    if (key == nullptr)
        return std::string();
    LocalizationState& state = State();
    if (state.firstLookup)
    {
        state.firstLookup = false;
        // The default is the host's file, beside its executable, never beside this library. When
        // the executable cannot be found there is no default rather than one in the working directory.
        if (state.iniPath.empty())
        {
            const std::string directory = Platform::GetExecutableDirectory();
            if (!directory.empty())
                state.iniPath = directory + kDefaultFileName;
        }
    }
    return Platform::ReadProfileString(kSection, key, key, kResultBufferSize, state.iniPath);
}

void SetIniPath(std::string path)
{
    const Detection::LibraryLock lock;
    State().iniPath = std::move(path);
}
