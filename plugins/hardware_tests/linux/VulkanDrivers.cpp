// The Vulkan drivers of a Linux machine, found as the Vulkan loader documents its search: the
// files and folders of VK_DRIVER_FILES (or the older VK_ICD_FILENAMES) in place of the standard
// folders when set, those of VK_ADD_DRIVER_FILES before them, else vulkan/icd.d below the XDG
// configuration folders, /etc and the XDG data folders. Every path is read below root.
#include "../VulkanDrivers.h"

#include "common/linux/LoadedObject.h"
#include "common/linux/TextFiles.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>

namespace HardwareTests
{
namespace
{
// A manifest is a few hundred bytes; a larger file is no manifest the loader would take either.
constexpr std::size_t ManifestLimit = 64u * 1024;

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::vector<std::string> Entries(const std::string& list)
{
    std::vector<std::string> entries;
    PluginCommon::Linux::ForEachPart(list, ':', [&](std::string_view entry) {
        if (!entry.empty())
            entries.emplace_back(entry);
        return true;
    });
    return entries;
}

// The standard folders, in the loader's order.
std::vector<std::string> StandardFolders()
{
    const std::string home = Variable("HOME");
    const auto orDefault = [](const char* name, const std::string& fallback) {
        const std::string value = Variable(name);
        return value.empty() ? fallback : value;
    };
    std::vector<std::string> bases;
    const std::string configHome = orDefault("XDG_CONFIG_HOME", home.empty() ? "" : home + "/.config");
    if (!configHome.empty())
        bases.push_back(configHome);
    for (const std::string& folder : Entries(orDefault("XDG_CONFIG_DIRS", "/etc/xdg")))
        bases.push_back(folder);
    bases.emplace_back("/etc");
    const std::string dataHome = orDefault("XDG_DATA_HOME", home.empty() ? "" : home + "/.local/share");
    if (!dataHome.empty())
        bases.push_back(dataHome);
    for (const std::string& folder : Entries(orDefault("XDG_DATA_DIRS", "/usr/local/share:/usr/share")))
        bases.push_back(folder);
    std::vector<std::string> folders;
    for (const std::string& base : bases)
        folders.push_back(base + "/vulkan/icd.d");
    return folders;
}

// A path from a variable or a manifest that climbs with ".." could leave the root.
bool Climbs(const std::string& path)
{
    bool climbs = false;
    PluginCommon::Linux::ForEachPart(path, '/', [&](std::string_view part) { return !(climbs = part == ".."); });
    return climbs;
}

// The manifest's text: a regular file only, opened without blocking (a FIFO in its place answers
// at once), at most ManifestLimit bytes; else nothing with the reason.
std::optional<std::string> ReadManifest(const std::string& path, std::string& why)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0)
    {
        why = std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    struct stat status{};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        why = "not a regular file";
    else if (static_cast<std::uint64_t>(status.st_size) > ManifestLimit)
        why = "larger than " + std::to_string(ManifestLimit) + " bytes";
    else
    {
        // Room for the size told and one byte more: a file that grew since the fstat gets room up
        // to one byte past the limit, which tells one that grew too far.
        text.resize(static_cast<std::size_t>(status.st_size) + 1);
        std::size_t size = 0;
        for (;;)
        {
            if (size == text.size())
            {
                if (size > ManifestLimit)
                    break;
                text.resize(ManifestLimit + 1);
            }
            const ssize_t got = ::read(descriptor, &text[size], text.size() - size);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                why = std::strerror(errno);
            if (got <= 0)
                break;
            size += static_cast<std::size_t>(got);
        }
        text.resize(size);
        if (why.empty() && size > ManifestLimit)
            why = "larger than " + std::to_string(ManifestLimit) + " bytes";
    }
    close(descriptor);
    if (!why.empty())
        return std::nullopt;
    return text;
}

bool EndsWith(const std::string& text, const char* end)
{
    const std::size_t size = std::strlen(end);
    return text.size() >= size && text.compare(text.size() - size, size, end) == 0;
}

// The manifests an entry names: the file itself, or the .json files of a folder by name.
std::vector<std::string> Manifests(const std::string& root, const std::string& entry)
{
    struct stat status{};
    if (stat((root + entry).c_str(), &status) != 0)
        return {};
    if (!S_ISDIR(status.st_mode))
        return {entry};
    std::vector<std::string> manifests;
    for (const std::string& name : PluginCommon::Linux::ListDirectory(root + entry))
        if (EndsWith(name, ".json"))
            manifests.push_back(entry + "/" + name);
    return manifests;
}

// The ELF header of the module holding this code, as the loader mapped it: the machine, word size
// and byte order of this process, as the library's module check takes them.
const ElfW(Ehdr)& OwnHeader()
{
    static const ElfW(Ehdr) header = [] {
        ElfW(Ehdr) own{};
        PluginCommon::Linux::LoadedObject object;
        if (PluginCommon::Linux::FindLoadedObject(reinterpret_cast<const void*>(&OwnHeader), object) &&
            object.header != nullptr)
            std::memcpy(&own, object.header, sizeof own);
        return own;
    }();
    return header;
}

// Why the file at path is not a library for this process; empty when it is one (or cannot be
// told: only a header that says otherwise leaves a driver out). Sets found.
std::string ForeignLibrary(const std::string& root, const std::string& path, bool& found)
{
    const int descriptor = open((root + path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    found = descriptor >= 0;
    if (descriptor < 0)
        return std::string();
    struct stat status{};
    ElfW(Ehdr) header{};
    const bool regular = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    const bool read = regular && ::read(descriptor, &header, sizeof header) == static_cast<ssize_t>(sizeof header);
    close(descriptor);
    if (!regular)
        return "its library " + path + " is not a regular file";
    const ElfW(Ehdr)& own = OwnHeader();
    if (!read || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return "its library " + path + " is not an ELF file";
    if (header.e_ident[EI_CLASS] != own.e_ident[EI_CLASS] || header.e_ident[EI_DATA] != own.e_ident[EI_DATA] ||
        header.e_machine != own.e_machine)
        return "its library " + path + " is built for another machine (ELF machine " +
               std::to_string(header.e_machine) + ", class " + std::to_string(header.e_ident[EI_CLASS]) +
               "; this process " + std::to_string(own.e_machine) + ", class " + std::to_string(own.e_ident[EI_CLASS]) + ")";
    return std::string();
}

// Where the loader would load a library named by a manifest: an absolute path as it stands, a
// relative path below the manifest's folder, a bare name from the system's library folders.
std::vector<std::string> Candidates(const std::string& manifest, const std::string& library)
{
    if (library[0] == '/')
        return {library};
    if (library.find('/') != std::string::npos)
        return {manifest.substr(0, manifest.rfind('/') + 1) + library};
    std::vector<std::string> candidates;
    for (const char* folder : {"/usr/local/lib/", "/lib/" DETECTIONAPI_MULTIARCH "/", "/usr/lib/" DETECTIONAPI_MULTIARCH "/",
                               "/lib64/", "/usr/lib64/", "/lib/", "/usr/lib/"})
        candidates.push_back(folder + library);
    return candidates;
}
}  // namespace

VulkanDriverSearch FindVulkanDrivers(const std::string& root)
{
    std::vector<std::string> entries = Entries(Variable("VK_ADD_DRIVER_FILES"));
    std::string replaced = Variable("VK_DRIVER_FILES");
    if (replaced.empty())
        replaced = Variable("VK_ICD_FILENAMES");
    for (const std::string& entry : replaced.empty() ? StandardFolders() : Entries(replaced))
        entries.push_back(entry);

    VulkanDriverSearch search;
    std::set<std::string> seen;
    for (const std::string& entry : entries)
    {
        if (entry[0] != '/' || Climbs(entry))
        {
            search.skipped.push_back(entry + ": not an absolute path that stays below the root");
            continue;
        }
        for (const std::string& manifest : Manifests(root, entry))
        {
            if (!seen.insert(manifest).second)
                continue;
            std::string why;
            const std::optional<std::string> text = ReadManifest(root + manifest, why);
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
            VulkanDriver driver{manifest, BaseName(parsed.value->libraryPath), parsed.value->apiVersion, false};
            std::string foreign;
            if (Climbs(parsed.value->libraryPath))
            {
                search.skipped.push_back(manifest + ": its library path climbs with \"..\": " + parsed.value->libraryPath);
                continue;
            }
            for (const std::string& candidate : Candidates(manifest, parsed.value->libraryPath))
            {
                foreign = ForeignLibrary(root, candidate, driver.found);
                if (driver.found)
                    break;
            }
            if (!foreign.empty())
                search.skipped.push_back(manifest + ": " + foreign);
            else
                search.drivers.push_back(driver);
        }
    }
    return search;
}
}  // namespace HardwareTests
