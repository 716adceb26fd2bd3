// Win32 only: code page conversion, the UI language, the program's folder and the machine's name.
#include "platform/SystemText.h"

#include "detectionapi/core/Utf8.h"

#include <string>
#include <vector>
#include <windows.h>

namespace DetectHost
{
namespace SystemText
{
// Converts in two steps, from the ANSI code page to UTF-16 and on to UTF-8. On code page 1252 the
// single byte E9 is not valid UTF-8, becomes U+00E9 and comes out as C3 A9. Valid UTF-8 is
// returned unchanged, so a second call does not convert it again.
std::string ToUtf8(const std::string& text)
{
    if (Detection::IsUtf8(text))
        return text;
    // The library's texts are 8-bit texts of the ANSI code page, as its *A calls return them.
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (wideLength <= 0)
        return Detection::ReplaceInvalidUtf8(text);
    // The source length is passed explicitly, so wideLength counts no terminator and none ends up
    // in the result.
    std::vector<wchar_t> wide(static_cast<std::size_t>(wideLength));
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), wideLength);
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return Detection::ReplaceInvalidUtf8(text);
    std::string converted(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, &converted[0], length, nullptr, nullptr);
    return converted;
}

std::string UserInterfaceLanguage()
{
    // Only the primary language counts, so German for Austria or Switzerland also gives "de".
    switch (PRIMARYLANGID(GetUserDefaultUILanguage()))
    {
    case LANG_GERMAN:
        return "de";
    case LANG_ENGLISH:
        return "en";
    default:
        return std::string();
    }
}

std::string ProgramDirectory()
{
    char path[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    // A path that was cut reports the full buffer size; its last separator could name the wrong
    // folder, so it is given up.
    if (length == 0 || length >= sizeof path)
        return std::string();
    std::string directory(path, length);
    const std::size_t slash = directory.find_last_of("\\/");
    // The separator is dropped: "C:\app\detect.exe" gives "C:\app".
    return slash == std::string::npos ? std::string() : directory.substr(0, slash);
}

std::string HostName()
{
    char name[MAX_COMPUTERNAME_LENGTH + 1];
    // Goes in as the buffer's size with the terminator, comes back as the name's length without
    // it.
    DWORD size = sizeof name;
    return GetComputerNameA(name, &size) ? std::string(name, size) : std::string();
}
}  // namespace SystemText
}  // namespace DetectHost
