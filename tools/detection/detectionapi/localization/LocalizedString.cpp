#include "detectionapi/localization/LocalizedString.h"

#include "detectionapi/core/internal/LibraryLock.h"

#include <cstddef>
#include <utility>

#include "detectionapi/localization/internal/ModuleTexts.h"
#include "detectionapi/platform/ExecutablePath.h"
#include "detectionapi/platform/ProfileString.h"

namespace
{

const char kSection[] = "localization";
const char kDefaultFileName[] = "interpreter_local.ini";
// The profile reader returns at most this many characters less one, like a fixed result buffer.
const std::size_t kResultBufferSize = 1024;
// No entry of an INI file can be this text, so a lookup answering it found none.
const char kMissing[] = "\x01";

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
    std::string text = Platform::ReadProfileString(kSection, key, kMissing, kResultBufferSize, state.iniPath);
    if (text != kMissing)
        return text;
    // Texts that ship beside a loaded module answer what the localization file does not, in the
    // file's language first.
    if (LocalizationInternal::FindModuleText(key, LocalizationInternal::LanguageOfFileName(state.iniPath), text))
        return text;
    return std::string(key).substr(0, kResultBufferSize - 1);
}

void SetIniPath(std::string path)
{
    const Detection::LibraryLock lock;
    State().iniPath = std::move(path);
}
