// The installed Vulkan drivers, read from the loader's manifest files: the strict reading of one
// manifest, the search of the folders and variables below a recorded machine's root, and what is
// stored.
#include "ScopedVariable.h"
#include "VulkanDrivers.h"
#include "plugins/FixtureTree.h"

#include "detectionapi/resultdatabase/internal/ResultDatabase.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <fstream>

using namespace HardwareTests;

TEST(VulkanDrivers, ManifestsAreReadStrictly)
{
    struct Row
    {
        const char* text;
        const char* library;  // nullptr: refused with why
        const char* why;
    };
    const Row rows[] = {
        {R"({"file_format_version": "1.0.0", "ICD": {"library_path": "libvulkan_lvp.so", "api_version": "1.1.230"}})",
         "libvulkan_lvp.so", ""},
        {R"({"ICD": {"api_version": "1.3", "library_path": "/opt/x/libx.so", "is_portability_driver": false}})",
         "/opt/x/libx.so", ""},
        {"", nullptr, "not JSON"},
        {R"({"ICD": {"library_path": "a.so", "api_version": "1.3.2"}} trailing)", nullptr, "not JSON"},
        {R"({"ICD": {"library_path": "a.so", /* note */ "api_version": "1.3.2"}})", nullptr, "not JSON"},
        {R"(["ICD"])", nullptr, "no ICD object"},
        {R"({"ICD": "libx.so"})", nullptr, "no ICD object"},
        {R"({"ICD": {"api_version": "1.3.2"}})", nullptr, "no ICD.library_path text"},
        {R"({"ICD": {"library_path": "", "api_version": "1.3.2"}})", nullptr, "no ICD.library_path text"},
        {R"({"ICD": {"library_path": 7, "api_version": "1.3.2"}})", nullptr, "no ICD.library_path text"},
        {R"({"ICD": {"library_path": "a.so"}})", nullptr, "no ICD.api_version text"},
        {R"({"ICD": {"library_path": "a.so", "api_version": 1.3}})", nullptr, "no ICD.api_version text"},
        {R"({"ICD": {"library_path": "a.so", "api_version": "1"}})", nullptr, "ICD.api_version is not a version: 1"},
        {R"({"ICD": {"library_path": "a.so", "api_version": "1.3.x"}})", nullptr, "ICD.api_version is not a version: 1.3.x"},
        {R"({"ICD": {"library_path": "a.so", "api_version": "1..3"}})", nullptr, "ICD.api_version is not a version: 1..3"},
        {R"({"ICD": {"library_path": "a.so", "api_version": "1.2.3.4"}})", nullptr,
         "ICD.api_version is not a version: 1.2.3.4"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.text);
        const Measured<DriverManifest> parsed = ParseDriverManifest(row.text);
        // A refused row ends here, since the checks further down dereference the value.
        if (row.library == nullptr)
        {
            EXPECT_FALSE(parsed.value.has_value());
            EXPECT_EQ(parsed.why, row.why);
            continue;
        }
        ASSERT_TRUE(parsed.value.has_value()) << parsed.why;
        EXPECT_EQ(parsed.value->libraryPath, row.library);
    }
    // Deeply nested text is refused, not a crash.
    EXPECT_EQ(ParseDriverManifest(std::string(30000, '[') + std::string(30000, ']')).why, "no ICD object");
}

TEST(VulkanDrivers, StoredAsCountedKeysWithTheReasonsOfTheManifestsLeftOut)
{
    VulkanDriverSearch search;
    // Each entry gives the manifest, the library, the API version and whether the library was
    // found. The second is not found, yet it is stored and counted like the first.
    search.drivers = {{"/usr/share/vulkan/icd.d/intel_icd.x86_64.json", "libvulkan_intel.so", "1.3.246", true},
                      {"/etc/vulkan/icd.d/nvidia_icd.json", "libGLX_nvidia.so.0", "1.3.277", false}};
    // A manifest left out does not add to vulkan.driver.count; its reason goes under a numbered
    // key of its own.
    search.skipped = {"/usr/share/vulkan/icd.d/broken.json: not JSON"};
    Detection::ResultDatabase database;
    StoreVulkanDrivers(database, search);
    const std::pair<const char*, const char*> rows[] = {
        {"vulkan.driver.count", "2"},
        {"vulkan.driver0.api", "1.3.246"},
        {"vulkan.driver0.library", "libvulkan_intel.so"},
        {"vulkan.driver0.found", "true"},
        {"vulkan.driver1.library", "libGLX_nvidia.so.0"},
        {"vulkan.driver1.found", "false"},
        {"unknown.vulkan.manifest0", "/usr/share/vulkan/icd.d/broken.json: not JSON"},
    };
    for (const auto& [key, value] : rows)
    {
        SCOPED_TRACE(key);
        // Exactly one value is wanted: none would leave nothing to read below, and two would mean
        // that the key was stored twice.
        ASSERT_EQ(database.GetCount("%s", key), 1u);
        EXPECT_EQ(database.GetString("%s", 0, key), value);
    }
}

#if !defined(_WIN32)
namespace
{
// The ELF identification and machine of a library: this process's own, or another machine's.
std::string ElfHeader(bool own)
{
    // Taking the header from the running test makes the fake libraries fit whatever machine the
    // test was built for, with no fixed machine number.
    std::ifstream self("/proc/self/exe", std::ios::binary);
    // 64 bytes are the whole header of a 64-bit ELF file. The string has its full size from the
    // start because read writes into it and does not make it grow.
    std::string header(64, '\0');
    self.read(&header[0], static_cast<std::streamsize>(header.size()));
    // Only the machine number changes, for example from 62 to 63 on x86-64. The rest, the class
    // included, stays this process's own, so the machine alone can be the reason for refusing the
    // library.
    if (!own)
        header[18] = static_cast<char>(header[18] + 1);  // e_machine, low byte on a little-endian machine
    return header;
}

// Both texts are put into the JSON as they are, so they must not hold a quote or a backslash.
std::string Manifest(const std::string& library, const std::string& api)
{
    return R"({"file_format_version": "1.0.0", "ICD": {"library_path": ")" + library + R"(", "api_version": ")" + api +
           R"("}})";
}

// The search's variables cleared for the test, the folders' defaults in force.
struct CleanSearch
{
    // The settings last as long as the object, so a test declares one before it searches.
    // Otherwise the variables of whoever runs the test would change which folders are read.
    ScopedVariable files{"VK_DRIVER_FILES", std::nullopt};
    ScopedVariable names{"VK_ICD_FILENAMES", std::nullopt};
    ScopedVariable added{"VK_ADD_DRIVER_FILES", std::nullopt};
    ScopedVariable configHome{"XDG_CONFIG_HOME", std::nullopt};
    ScopedVariable configDirs{"XDG_CONFIG_DIRS", std::nullopt};
    ScopedVariable dataHome{"XDG_DATA_HOME", std::nullopt};
    ScopedVariable dataDirs{"XDG_DATA_DIRS", std::nullopt};
    // The home folder is set, not cleared: the user's folders are derived from it and then looked
    // up below the fixture's root, as home/user/.config and home/user/.local/share.
    ScopedVariable home{"HOME", std::string("/home/user")};
};

// One text for each driver, in the order found, so that a single comparison checks order, contents
// and the found mark together.
std::vector<std::string> Listed(const VulkanDriverSearch& search)
{
    std::vector<std::string> listed;
    for (const VulkanDriver& driver : search.drivers)
        listed.push_back(driver.manifest + " " + driver.library + " " + driver.api + (driver.found ? "" : " (not found)"));
    return listed;
}
}  // namespace

TEST(VulkanDrivers, StandardFoldersInTheLoadersOrderWithEachLibraryChecked)
{
    // Files are created by paths relative to the tree's root, while manifests name libraries as
    // the recorded machine would see them: /opt/mine/libmine.so is looked for at
    // opt/mine/libmine.so below the root.
    FixtureTree tree;
    // The three forms of a library path are all here. An absolute path is taken below the root,
    // the bare name libGLX_nvidia.so.0 is found in usr/lib, and lib/librel.so is resolved from the
    // folder of its manifest. huge.json is good JSON followed by 70000 spaces, so only its size
    // can refuse it.
    tree.File("home/user/.config/vulkan/icd.d/mine.json", Manifest("/opt/mine/libmine.so", "1.3.100"))
        .File("opt/mine/libmine.so", ElfHeader(true))
        .File("etc/vulkan/icd.d/nvidia_icd.json", Manifest("libGLX_nvidia.so.0", "1.3.277"))
        .File("usr/lib/libGLX_nvidia.so.0", ElfHeader(true))
        .File("home/user/.local/share/vulkan/icd.d/relative.json", Manifest("lib/librel.so", "1.2.0"))
        .File("home/user/.local/share/vulkan/icd.d/lib/librel.so", ElfHeader(true))
        .File("usr/share/vulkan/icd.d/radeon_icd.x86_64.json", Manifest("/usr/lib/libvulkan_radeon.so", "1.3.230"))
        .File("usr/lib/libvulkan_radeon.so", ElfHeader(true))
        .File("usr/share/vulkan/icd.d/radeon_icd.i686.json", Manifest("/usr/lib32/libvulkan_radeon.so", "1.3.230"))
        .File("usr/lib32/libvulkan_radeon.so", ElfHeader(false))
        .File("usr/share/vulkan/icd.d/gone.json", Manifest("/usr/lib/libgone.so", "1.0.0"))
        .File("usr/share/vulkan/icd.d/broken.json", "{\"ICD\": ")
        .File("usr/share/vulkan/icd.d/huge.json", Manifest("/usr/lib/libhuge.so", "1.0.0") + std::string(70000, ' '))
        .File("usr/share/vulkan/icd.d/climbs.json", Manifest("/usr/../../outside.so", "1.0.0"))
        .File("usr/share/vulkan/icd.d/README", "not a manifest")
        .File("usr/local/share/vulkan/icd.d/elf-less.json", Manifest("/usr/lib/libtext.so", "1.0.0"))
        .File("usr/lib/libtext.so", "#!/bin/sh\n");
    // The folder must exist by now, which the files above see to. Opening a FIFO for reading
    // normally blocks until something opens it for writing, so a search that did so would hang
    // here; the file's kind has to be known first.
    ASSERT_EQ(mkfifo((tree.Root() + "/usr/share/vulkan/icd.d/fifo.json").c_str(), 0600), 0);
    const CleanSearch clean;
    const VulkanDriverSearch search = FindVulkanDrivers(tree.Root());
    // The user's configuration comes first, then /etc, the user's data and the system's data;
    // inside a folder the names are sorted, so gone.json precedes the radeon one. A missing
    // library keeps its driver in the list with a mark, unlike one that exists but cannot be
    // loaded here. Libraries are shown without their folders.
    EXPECT_EQ(Listed(search), (std::vector<std::string>{
                                  "/home/user/.config/vulkan/icd.d/mine.json libmine.so 1.3.100",
                                  "/etc/vulkan/icd.d/nvidia_icd.json libGLX_nvidia.so.0 1.3.277",
                                  "/home/user/.local/share/vulkan/icd.d/relative.json librel.so 1.2.0",
                                  "/usr/share/vulkan/icd.d/gone.json libgone.so 1.0.0 (not found)",
                                  "/usr/share/vulkan/icd.d/radeon_icd.x86_64.json libvulkan_radeon.so 1.3.230",
                              }));
    // The reasons come in search order too, with /usr/local/share before /usr/share. README is in
    // neither list because its name does not end in .json. The machine numbers are worked out from
    // the same headers as the files, and the cast keeps a byte above 127 positive: 183 would print
    // as -73 where char is signed.
    EXPECT_EQ(search.skipped,
              (std::vector<std::string>{
                  "/usr/local/share/vulkan/icd.d/elf-less.json: its library /usr/lib/libtext.so is not an ELF file",
                  "/usr/share/vulkan/icd.d/broken.json: not JSON",
                  "/usr/share/vulkan/icd.d/climbs.json: its library path climbs with \"..\": /usr/../../outside.so",
                  "/usr/share/vulkan/icd.d/fifo.json: not a regular file",
                  "/usr/share/vulkan/icd.d/huge.json: larger than 65536 bytes",
                  "/usr/share/vulkan/icd.d/radeon_icd.i686.json: its library /usr/lib32/libvulkan_radeon.so is built for "
                  "another machine (ELF machine " +
                      std::to_string(static_cast<unsigned char>(ElfHeader(false)[18])) + ", class 2; this process " +
                      std::to_string(static_cast<unsigned char>(ElfHeader(true)[18])) + ", class 2)",
              }));
}

TEST(VulkanDrivers, VariablesReplaceOrAddToTheSearch)
{
    FixtureTree tree;
    // None of these libraries exists in the tree. Their drivers are still listed, as not found,
    // and the rows compare library names only.
    tree.File("usr/share/vulkan/icd.d/standard.json", Manifest("libstandard.so", "1.3.0"))
        .File("opt/a.json", Manifest("liba.so", "1.1.0"))
        .File("opt/drivers/b.json", Manifest("libb.so", "1.2.0"))
        .File("opt/extra/c.json", Manifest("libc_icd.so", "1.0.0"))
        .File("xdg/data/vulkan/icd.d/d.json", Manifest("libd.so", "1.0.0"));
    // A null variable is unset for the row. The two lists are compared in order, so they also
    // state which source comes first.
    struct Row
    {
        const char* driverFiles;
        const char* icdFilenames;
        const char* addFiles;
        const char* dataDirs;
        std::vector<std::string> libraries;
        std::vector<std::string> skipped;
    };
    // An entry may be a file or a folder, and colons separate entries. Added files come before the
    // standard folders and also before a replaced list. Setting the data folders drops their
    // defaults, so standard.json is no longer seen. A path given twice counts once, and a missing
    // one leaves no reason behind. In the last row /opt/../etc/y.json is refused for its ".."
    // although it would end below the root.
    const Row rows[] = {
        {nullptr, nullptr, nullptr, nullptr, {"libstandard.so"}, {}},
        {"/opt/a.json:/opt/drivers", nullptr, nullptr, nullptr, {"liba.so", "libb.so"}, {}},
        {nullptr, "/opt/drivers", nullptr, nullptr, {"libb.so"}, {}},
        {"/opt/a.json", "/opt/drivers", nullptr, nullptr, {"liba.so"}, {}},  // the newer variable wins
        {nullptr, nullptr, "/opt/extra", nullptr, {"libc_icd.so", "libstandard.so"}, {}},
        {"/opt/a.json", nullptr, "/opt/extra", nullptr, {"libc_icd.so", "liba.so"}, {}},
        {nullptr, nullptr, nullptr, "/xdg/data", {"libd.so"}, {}},
        {"/opt/a.json:/opt/a.json:/missing.json", nullptr, nullptr, nullptr, {"liba.so"}, {}},
        {"relative/x.json:/opt/../etc/y.json", nullptr, nullptr, nullptr, {},
         {"relative/x.json: not an absolute path that stays below the root",
          "/opt/../etc/y.json: not an absolute path that stays below the root"}},
    };
    // Turns the table's null pointers into unset variables; building a string from a null pointer
    // is undefined.
    const auto value = [](const char* text) { return text ? std::optional<std::string>(text) : std::nullopt; };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.driverFiles ? row.driverFiles : "-") + " " + (row.icdFilenames ? row.icdFilenames : "-") +
                     " " + (row.addFiles ? row.addFiles : "-") + " " + (row.dataDirs ? row.dataDirs : "-"));
        // This must come before the row's own variables: declared after them it would clear them
        // again. They are destroyed in reverse order, so the row's settings go first and the
        // cleared ones last.
        const CleanSearch clean;
        const ScopedVariable files("VK_DRIVER_FILES", value(row.driverFiles));
        const ScopedVariable names("VK_ICD_FILENAMES", value(row.icdFilenames));
        const ScopedVariable added("VK_ADD_DRIVER_FILES", value(row.addFiles));
        const ScopedVariable data("XDG_DATA_DIRS", value(row.dataDirs));
        const VulkanDriverSearch search = FindVulkanDrivers(tree.Root());
        std::vector<std::string> libraries;
        for (const VulkanDriver& driver : search.drivers)
            libraries.push_back(driver.library);
        EXPECT_EQ(libraries, row.libraries);
        EXPECT_EQ(search.skipped, row.skipped);
    }
}
#endif
