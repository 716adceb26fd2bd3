#pragma once

// What the same behaviour looks like on each platform, in one table, so that a test states both
// rules instead of skipping one platform.

#include <cstddef>
#include <filesystem>
#include <string>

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
    /// Why the module loader refuses a file that is no module at all (the header check's words).
    const char* notAModule;
};

inline constexpr Rules kPosix{"POSIX", "\n", '/', false, 0, "not an ELF module"};
inline constexpr Rules kWindows{"Windows", "\r\n", '\\', true, 259, "not a PE module"};

#if defined(_WIN32)
inline constexpr bool kOnWindows = true;
inline constexpr const Rules& kThis = kWindows;
#else
inline constexpr bool kOnWindows = false;
inline constexpr const Rules& kThis = kPosix;
#endif

/// text lower-cased (ASCII) where the platform folds the case of paths, unchanged elsewhere.
inline std::string Folded(std::string text)
{
    if (kThis.foldsPathCase)
    {
        for (char& c : text)
            c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return text;
}

/// directory as a search pattern keeps it: folded, with the platform's separator at its end.
inline std::string SearchDirectory(const std::string& directory)
{
    std::string kept = Folded(directory);
    if (kept.empty() || kept.back() != kThis.separator)
        kept += kThis.separator;
    return kept;
}

/// path as the system's loader names it: on Windows the full path with backslashes.
inline std::string LoaderName(const std::string& path)
{
    return kOnWindows ? std::filesystem::absolute(path).make_preferred().string() : path;
}

/// text as a text-mode file holds it on disk: each "\n" is the platform's line end.
inline std::string TextOnDisk(const std::string& text)
{
    std::string result;
    for (const char c : text)
    {
        if (c == '\n')
            result += kThis.lineEnd;
        else
            result += c;
    }
    return result;
}

/// The reverse: the platform's line ends of a text-mode file's bytes back to "\n".
inline std::string TextFromDisk(const std::string& bytes)
{
    const std::string lineEnd = kThis.lineEnd;
    std::string result;
    for (std::size_t begin = 0;;)
    {
        const std::size_t end = bytes.find(lineEnd, begin);
        if (end == std::string::npos)
            return result + bytes.substr(begin);
        result += bytes.substr(begin, end - begin) + '\n';
        begin = end + lineEnd.size();
    }
}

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
