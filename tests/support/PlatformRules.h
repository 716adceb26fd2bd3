#pragma once

// What the same behaviour looks like on each platform, in one table, so that a test states both
// rules instead of skipping one platform.

#include <cstddef>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace PlatformRules
{
struct Rules
{
    const char* name;
    const char* lineEnd;  ///< how a text-mode file or stream writes "\n"
    char separator;       ///< the separator the library puts between path parts
    bool foldsPathCase;   ///< whether the library lower-cases paths (names differing by case are one file)
    /// The longest full path of a program to start or a profile file to read; 0: no limit below
    /// the file system's. Windows takes MAX_PATH (260) characters with the terminator.
    std::size_t longestPath;
};

constexpr Rules kPosix{"POSIX", "\n", '/', false, 0};
constexpr Rules kWindows{"Windows", "\r\n", '\\', true, 259};

#if defined(_WIN32)
constexpr bool kOnWindows = true;
constexpr const Rules& kThis = kWindows;
#else
constexpr bool kOnWindows = false;
constexpr const Rules& kThis = kPosix;
#endif

/// Whether the Windows programs run under Wine, which differs from Windows in a few places that
/// the tests state.
inline bool UnderWine()
{
#if defined(_WIN32)
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}
}  // namespace PlatformRules
