// The Vulkan drivers of a Windows machine, found where the Vulkan loader documents them: the
// manifests that each display adapter's driver registers (VulkanDriverName under the adapter's
// key of the display class), then the older list HKLM\SOFTWARE\Khronos\Vulkan\Drivers, whose
// values are manifest paths, taken where the value is 0.
#include "../VulkanDrivers.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <set>

namespace HardwareTests
{
namespace
{
constexpr std::size_t ManifestLimit = 64u * 1024;
constexpr char DisplayClass[] = "SYSTEM\\CurrentControlSet\\Control\\Class\\{4d36e968-e325-11ce-bfc1-08002be10318}";
constexpr char DriverList[] = "SOFTWARE\\Khronos\\Vulkan\\Drivers";

struct KeyCloser
{
    void operator()(HKEY key) const { RegCloseKey(key); }
};
using Key = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

struct HandleCloser
{
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

Key OpenKey(HKEY parent, const std::string& name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(parent, name.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return Key();
    return Key(key);
}

// The manifest paths of a VulkanDriverName value: one text (REG_SZ) or several (REG_MULTI_SZ).
std::vector<std::string> DriverNames(HKEY adapter)
{
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(adapter, "VulkanDriverName", nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_MULTI_SZ) || size == 0 || size > ManifestLimit)
        return {};
    std::string data(size + 2, '\0');
    if (RegQueryValueExA(adapter, "VulkanDriverName", nullptr, &type, reinterpret_cast<BYTE*>(&data[0]), &size) !=
        ERROR_SUCCESS)
        return {};
    std::vector<std::string> names;
    for (std::size_t start = 0; start < size && data[start] != '\0';)
    {
        const std::size_t end = data.find('\0', start);
        names.push_back(data.substr(start, end - start));
        start = end + 1;
        if (type == REG_SZ)
            break;
    }
    return names;
}

std::vector<std::string> RegisteredManifests()
{
    std::vector<std::string> manifests;
    if (const Key displays = OpenKey(HKEY_LOCAL_MACHINE, DisplayClass))
    {
        char name[256];
        for (DWORD i = 0;; ++i)
        {
            DWORD length = sizeof name;
            if (RegEnumKeyExA(displays.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            if (const Key adapter = OpenKey(displays.get(), name))
                for (const std::string& manifest : DriverNames(adapter.get()))
                    manifests.push_back(manifest);
        }
    }
    if (const Key list = OpenKey(HKEY_LOCAL_MACHINE, DriverList))
    {
        char name[MAX_PATH + 1];
        for (DWORD i = 0;; ++i)
        {
            DWORD length = sizeof name;
            DWORD type = 0;
            DWORD value = 1;
            DWORD size = sizeof value;
            const LONG result = RegEnumValueA(list.get(), i, name, &length, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
            if (result == ERROR_NO_MORE_ITEMS)
                break;
            if (result == ERROR_SUCCESS && type == REG_DWORD && value == 0)
                manifests.emplace_back(name, length);
        }
    }
    return manifests;
}

// The manifest's text: a file on disk only, at most ManifestLimit bytes; else nothing with the
// reason.
std::optional<std::string> ReadManifest(const std::string& path, std::string& why)
{
    const HANDLE opened = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
    {
        why = "cannot be opened (error " + std::to_string(GetLastError()) + ")";
        return std::nullopt;
    }
    const Handle file(opened);
    LARGE_INTEGER size{};
    if (GetFileType(file.get()) != FILE_TYPE_DISK || !GetFileSizeEx(file.get(), &size))
        why = "not a regular file";
    else if (static_cast<unsigned long long>(size.QuadPart) > ManifestLimit)
        why = "larger than " + std::to_string(ManifestLimit) + " bytes";
    if (!why.empty())
        return std::nullopt;
    std::string text(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    if (!text.empty() && (!ReadFile(file.get(), &text[0], static_cast<DWORD>(text.size()), &got, nullptr) || got != text.size()))
    {
        why = "cannot be read (error " + std::to_string(GetLastError()) + ")";
        return std::nullopt;
    }
    return text;
}

bool IsFile(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Whether the library a manifest names is where the loader would load it from: a full path as it
// stands, a relative one beside the manifest, a bare name in the system folder.
bool LibraryFound(const std::string& manifest, const std::string& library)
{
    const bool full = library.size() > 2 && (library[1] == ':' || (library[0] == '\\' && library[1] == '\\'));
    if (full)
        return IsFile(library);
    if (library.find_first_of("\\/") != std::string::npos)
        return IsFile(manifest.substr(0, manifest.find_last_of("\\/") + 1) + library);
    char system[MAX_PATH];
    const UINT length = GetSystemDirectoryA(system, sizeof system);
    return length > 0 && length < sizeof system && IsFile(std::string(system, length) + "\\" + library);
}
}  // namespace

VulkanDriverSearch FindVulkanDrivers(const std::string& /*root: files are read from the live system*/)
{
    VulkanDriverSearch search;
    std::set<std::string> seen;
    for (const std::string& manifest : RegisteredManifests())
    {
        if (!seen.insert(manifest).second)
            continue;
        std::string why;
        const std::optional<std::string> text = ReadManifest(manifest, why);
        if (!text)
        {
            search.skipped.push_back(manifest + ": " + why);
            continue;
        }
        const Measured<DriverManifest> parsed = ParseDriverManifest(*text);
        if (!parsed.value)
        {
            search.skipped.push_back(manifest + ": " + parsed.why);
            continue;
        }
        search.drivers.push_back({manifest, BaseName(parsed.value->libraryPath), parsed.value->apiVersion,
                                  LibraryFound(manifest, parsed.value->libraryPath)});
    }
    return search;
}
}  // namespace HardwareTests
