// Loading real test modules: where the manager looks, a module whose tests it orders, the files
// that fail to load and why, and a module whose identities another module took first.
#include "../support/PlatformRules.h"
#include "../support/ScopedEnvironment.h"
#include "../support/TemporaryDirectory.h"
#include "Scenario.h"

#include "detectionapi/pluginmanager/DLLLoadFailedException.h"
#include "detectionapi/pluginmanager/IPluginDescriptor.h"
#include "detectionapi/pluginmanager/PluginIterator.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace
{
std::string Fixtures(const std::string& name)
{
    return std::string(FIXTURE_MODULES) + "/" + name;
}

const std::string LoadFailed = "The application exited because it failed to load the following library:\r\n";

// The message of the DLLLoadFailedException that LoadTests throws, or a failure.
std::string LoadFailureMessage(Scenario& scenario)
{
    try
    {
        scenario.manager.LoadTests();
    }
    catch (const Detection::DLLLoadFailedException& e)
    {
        return e.GetErrorMsg();
    }
    ADD_FAILURE() << "no DLLLoadFailedException thrown";
    return "";
}

// The log of a scan of directory, whose one module x.tst (its path in path) fails to load; the
// failure is checked to name it.
Strings FailedLoadOfX(const TemporaryDirectory& directory, std::string& path)
{
    path = PlatformRules::SearchDirectory(directory.Path().string()) + "x.tst";
    Scenario scenario;
    scenario.manager.scanDirectory = directory.Path().string();
    EXPECT_EQ(LoadFailureMessage(scenario), LoadFailed + path);
    return scenario.LogLines();
}

// The folders as one DETECTIONAPI_PLUGIN_PATH value, joined by the platform's list separator.
std::string PluginPath(const Strings& folders)
{
    std::string text;
    for (const std::string& folder : folders)
        text += (text.empty() ? "" : std::string(1, PlatformRules::kOnWindows ? ';' : ':')) + folder;
    return text;
}

// The names of the registered descriptors, in registration order.
Strings RegisteredNames(PluginManagerAPI::PluginManager& manager)
{
    Strings names;
    PluginManagerAPI::PluginIterator* iterator = manager.CreateIterator();
    for (PluginManagerAPI::IPluginDescriptor* descriptor = iterator->First(); descriptor != nullptr;
         descriptor = iterator->Next())
        names.push_back(descriptor->GetName());
    manager.ReleaseIterator(iterator);
    return names;
}

// What a manager scanning its own patterns registers under the given DETECTIONAPI_PLUGIN_PATH.
Strings NamesLoadedWith(const std::optional<std::string>& pluginPath)
{
    const ScopedEnvironment variable("DETECTIONAPI_PLUGIN_PATH", pluginPath);
    Scenario scenario;
    scenario.manager.ownPatterns = true;
    scenario.manager.LoadTests();
    return RegisteredNames(scenario.manager);
}
}  // namespace

TEST(GetSearchPatterns, LooksForTestModulesBelowTheLibrarysOwnDirectory)
{
    const ScopedEnvironment noPluginPath("DETECTIONAPI_PLUGIN_PATH", std::nullopt);
    TestableManager manager;
    const PluginManagerAPI::SearchPatternList patterns = manager.OwnSearchPatterns();
    ASSERT_EQ(patterns.GetCount(), 1u);
    EXPECT_EQ(patterns.GetAt(0).GetDirectory(),
              PlatformRules::SearchDirectory(PlatformRules::LoaderName(DETECTIONAPI_LIBRARY_DIR)));
    EXPECT_EQ(patterns.GetAt(0).GetPattern(), "*.tst");
    EXPECT_TRUE(patterns.GetAt(0).IsRecursive());
}

TEST(GetSearchPatterns, PluginPathFoldersFollowTheLibrarysOwnDirectoryInTheirOrder)
{
    const char separator = PlatformRules::kOnWindows ? ';' : ':';
    const std::string s(1, separator);
    struct Row
    {
        std::string value;
        Strings folders;
    };
    const Row rows[] = {
        {"", {}},
        {"one", {"one"}},
        {"Dev Plugins" + s + "other/Folder", {"Dev Plugins", "other/Folder"}},
        {s + "one" + s + s + "two" + s, {"one", "two"}},  // empty elements never mean the working directory
        {s, {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE("DETECTIONAPI_PLUGIN_PATH=" + row.value);
        const ScopedEnvironment variable("DETECTIONAPI_PLUGIN_PATH", row.value);
        TestableManager manager;
        const PluginManagerAPI::SearchPatternList patterns = manager.OwnSearchPatterns();
        ASSERT_EQ(patterns.GetCount(), 1 + row.folders.size());
        EXPECT_EQ(patterns.GetAt(0).GetDirectory(),
                  PlatformRules::SearchDirectory(PlatformRules::LoaderName(DETECTIONAPI_LIBRARY_DIR)));
        for (unsigned int i = 0; i < row.folders.size(); ++i)
        {
            EXPECT_EQ(patterns.GetAt(i + 1).GetDirectory(), PlatformRules::SearchDirectory(row.folders[i]));
            EXPECT_EQ(patterns.GetAt(i + 1).GetPattern(), "*.tst");
            EXPECT_TRUE(patterns.GetAt(i + 1).IsRecursive());
        }
    }
}

TEST(LoadTests, PluginPathModulesComeAfterTheShippedOnesAndNeverTakeTheirIdentities)
{
    const Strings shipped = NamesLoadedWith(std::nullopt);
    ASSERT_FALSE(shipped.empty()) << "no shipped test module below " << DETECTIONAPI_LIBRARY_DIR;

    // The clash module's "first" asks for the shipped identity 7001 and is refused; its "second"
    // (902) comes before the good module's, whose folder is named later. A folder that does not
    // exist is no error.
    Strings expected = shipped;
    expected.push_back("clash second");
    expected.push_back("first");
    EXPECT_EQ(NamesLoadedWith(PluginPath({Fixtures("clash"), Fixtures("missing"), Fixtures("good")})), expected);
}

TEST(LoadTests, LoadsTheModulesTestsAndOrdersThem)
{
    Scenario scenario;
    scenario.manager.scanDirectory = Fixtures("good");
    scenario.manager.LoadTests();
    EXPECT_EQ(scenario.manager.GetNumTests(), 2);
    scenario.manager.RunTests(nullptr);
    EXPECT_EQ(scenario.LogLines(),
              (Strings{"4 Detection::TestManager: Test(ID=901 Name=first Version=3) ran with success.",
                       "4 Detection::TestManager: Test(ID=902 Name=second Version=3) ran with success."}));
}

TEST(LoadTests, EndsAtTheFirstModuleThatFailsToLoad)
{
    // Files are taken in name order: the first failure ends the whole loading, so the second file
    // is never looked at. The percent signs show that the path is logged as data.
    TemporaryDirectory directory;
    directory.Write("a%%d broken.tst", "not a module\n");
    directory.Write("b broken.tst", "not a module either\n");
    const std::string broken = PlatformRules::SearchDirectory(directory.Path().string()) + "a%%d broken.tst";
    Scenario scenario;
    scenario.manager.scanDirectory = directory.Path().string();
    EXPECT_EQ(LoadFailureMessage(scenario), LoadFailed + broken);
    EXPECT_EQ(scenario.LogLines(), (Strings{"4 Detection::TestManager: Failed to load the following dll: " + broken,
                                            "2 Detection::TestManager: Cannot load " + broken + ": " +
                                                PlatformRules::kThis.notAModule}));
    EXPECT_EQ(scenario.manager.GetNumTests(), 0);
}

TEST(LoadTests, RefusesAModuleOfAnotherInterfaceVersion)
{
    Scenario scenario;
    scenario.manager.scanDirectory = Fixtures("version");
    const std::string path = PlatformRules::SearchDirectory(Fixtures("version")) + "version111.tst";
    EXPECT_EQ(LoadFailureMessage(scenario), LoadFailed + path);
    EXPECT_EQ(scenario.LogLines(),
              (Strings{"4 Detection::TestManager: Failed to load the following dll: " + path,
                       "2 Detection::TestManager: Cannot load " + path +
                           ": the module reports API version 111, this library takes 110"}));
}

namespace
{
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string GoodModuleBytes()
{
    for (const auto& entry : std::filesystem::directory_iterator(Fixtures("good")))
        return ReadBytes(entry.path().string());
    return {};
}

unsigned ReadLittle(const std::string& bytes, std::size_t offset, int size)
{
    unsigned value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(i)]);
    return value;
}

// The module with the machine its header names changed to another real one (x86-64 and 64-bit
// Arm swap), as a module built for that machine would have it.
std::string ForAnotherMachine(std::string bytes)
{
    const bool elf = bytes.compare(0, 4, "\x7f" "ELF") == 0;
    const std::size_t field = elf ? 18 : ReadLittle(bytes, 0x3c, 4) + 4;  // e_machine; PE: after "PE\0\0"
    const unsigned x86_64 = elf ? 62 : 0x8664;
    const unsigned arm64 = elf ? 183 : 0xaa64;
    const unsigned other = ReadLittle(bytes, field, 2) == x86_64 ? arm64 : x86_64;
    bytes[field] = static_cast<char>(other & 0xff);
    bytes[field + 1] = static_cast<char>(other >> 8);
    return bytes;
}
}  // namespace

TEST(LoadTests, RefusesCutForeignAndProgramFilesBeforeTheLoaderWithTheReason)
{
    // A module cut short keeps intact headers that describe data past the end of the file; the
    // loader would touch those pages and the process would die of a bus error. Every cut below
    // lies inside the first loaded part of the module in both formats.
    const std::string module = GoodModuleBytes();
    ASSERT_GT(module.size(), 8000u);
    struct Row
    {
        const char* what;
        std::string bytes;
        const char* reasonStart;
    };
    const Row rows[] = {
        {"cut at 10 bytes", module.substr(0, 10), PlatformRules::kThis.notAModule},
        // The ELF header is 64 bytes long; the PE format's first header is as long.
        {"cut at 40 bytes", module.substr(0, 40),
         PlatformRules::kOnWindows ? PlatformRules::kThis.notAModule : "the file ends inside its ELF header"},
        {"cut at 64 bytes", module.substr(0, 64), ""},
        {"cut at 1000 bytes", module.substr(0, 1000), "the file is cut short"},
        {"cut at 4000 bytes", module.substr(0, 4000), "the file is cut short"},
        {"built for another machine", ForAnotherMachine(module), "built for another machine"},
        {"a program", ReadBytes(PLAIN_PROGRAM), "a program, not a module"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        TemporaryDirectory directory;
        directory.Write("x.tst", row.bytes);
        std::string path;
        const Strings lines = FailedLoadOfX(directory, path);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], "4 Detection::TestManager: Failed to load the following dll: " + path);
        const std::string reasonLine = "2 Detection::TestManager: Cannot load " + path + ": ";
        EXPECT_EQ(lines[1].compare(0, reasonLine.size(), reasonLine), 0) << lines[1];
        EXPECT_GT(lines[1].size(), reasonLine.size()) << "no reason given";
        EXPECT_EQ(lines[1].compare(reasonLine.size(), std::string(row.reasonStart).size(), row.reasonStart), 0)
            << lines[1];
    }
}

#if !defined(_WIN32)
// A FIFO named like a module would keep the header check waiting for a writer forever; a folder
// would fail in the loader. Both fail the load at once, with the reason.
TEST(LoadTests, RefusesWhatIsNotARegularFileWithoutOpeningIt)
{
    for (const bool fifo : {true, false})
    {
        SCOPED_TRACE(fifo ? "a FIFO" : "a folder");
        TemporaryDirectory directory;
        const std::string file = (directory.Path() / "x.tst").string();
        ASSERT_EQ(fifo ? mkfifo(file.c_str(), 0600) : mkdir(file.c_str(), 0700), 0);
        std::string path;
        const Strings lines = FailedLoadOfX(directory, path);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1], "2 Detection::TestManager: Cannot load " + path + ": not a regular file");
    }
}
#endif

TEST(LoadTests, WarnsOfEveryIdentityAModuleLosesToAnEarlierOne)
{
    // Two copies of one module: the copies are two modules to the loader, and the second offers
    // only identities the first has taken. Whatever order the directory keeps, a.tst comes first.
    TemporaryDirectory directory;
    const std::string module = GoodModuleBytes();
    directory.Write("b.tst", module);
    directory.Write("a.tst", module);
    const std::string folder = PlatformRules::SearchDirectory(directory.Path().string());
    Scenario scenario;
    scenario.manager.scanDirectory = directory.Path().string();
    scenario.manager.LoadTests();
    EXPECT_EQ(scenario.manager.GetNumTests(), 2);
    const std::string taken = " was not registered: " + folder + "a.tst already registered that ID";
    EXPECT_EQ(scenario.LogLines(),
              (Strings{"2 Detection::TestManager: Plugin(ID=902 Name=second) of " + folder + "b.tst" + taken,
                       "2 Detection::TestManager: Plugin(ID=901 Name=first) of " + folder + "b.tst" + taken}));
}
