// The platform layer under the plug-in manager: directory search with its wildcard matching,
// directory identities, paths and module loading failures. Where the platforms' rules differ, the
// tables state both.
#include "detectionapi/platform/DirectorySearch.h"
#include "detectionapi/platform/Module.h"
#include "detectionapi/platform/Paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/PlatformRules.h"

namespace fs = std::filesystem;

namespace
{
class TemporaryDirectory
{
public:
    TemporaryDirectory()
        : m_Path(fs::temp_directory_path() /
                 ("detectionapi-platform-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        fs::remove_all(m_Path);
        fs::create_directories(m_Path);
    }
    ~TemporaryDirectory() { fs::remove_all(m_Path); }

    std::string Path() const { return m_Path.string() + "/"; }
    void AddFile(const std::string& name) const { std::ofstream(m_Path / name) << "text\n"; }
    void AddDirectory(const std::string& name) const { fs::create_directories(m_Path / name); }

private:
    fs::path m_Path;
};

// Makes link a link to the directory target. Windows needs a privilege for that, and Wine makes
// no links at all, so there the fixtures hold none and the tables list none.
bool MakeDirectoryLink(const std::string& target, const std::string& link)
{
    if (PlatformRules::kOnWindows)
        return false;
    fs::create_directory_symlink(target, link);
    return true;
}

// names without the link entries where the fixture could make no link.
std::vector<std::string> WithoutLinks(std::vector<std::string> names, bool linked)
{
    if (!linked)
        names.erase(std::remove(names.begin(), names.end(), "link.tst/"), names.end());
    return names;
}

std::vector<std::string> SortedNames(const std::vector<Platform::DirectoryEntry>& entries)
{
    std::vector<std::string> names;
    for (const Platform::DirectoryEntry& entry : entries)
        names.push_back(entry.name + (entry.isDirectory ? "/" : ""));
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

TEST(DirectorySearch, MatchesWildcardsRegardlessOfCaseAndTakesEveryKindOfEntry)
{
    TemporaryDirectory directory;
    // On Windows "c.tstx" and "y.tstbak" have short names ending in ".TST", which the system's
    // search matches as well; they are found only by patterns that match their own names.
    for (const char* name : {"A.TST", "b.tst", "c.tstx", "d.ts", ".tst", "[x].tst", "ab.intr", "y.tstbak"})
        directory.AddFile(name);
    directory.AddDirectory("e.tst");
    const bool linked = MakeDirectoryLink(directory.Path() + "e.tst", directory.Path() + "link.tst");

    struct Row
    {
        const char* pattern;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {"*.tst", {".tst", "A.TST", "[x].tst", "b.tst", "e.tst/", "link.tst/"}},
        {"?.tst", {"A.TST", "b.tst", "e.tst/"}},
        {"*.TST*", {".tst", "A.TST", "[x].tst", "b.tst", "c.tstx", "e.tst/", "link.tst/", "y.tstbak"}},
        {"a*", {"A.TST", "ab.intr"}},
        {"[x].tst", {"[x].tst"}},
        {"*.none", {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pattern);
        EXPECT_EQ(SortedNames(Platform::FindDirectoryEntries(directory.Path(), row.pattern)),
                  WithoutLinks(row.expected, linked));
        // One listing of everything, matched by name, gives the same answer.
        std::vector<Platform::DirectoryEntry> matched;
        for (const Platform::DirectoryEntry& entry : Platform::FindDirectoryEntries(directory.Path(), "*"))
            if (Platform::MatchesDirectoryPattern(entry.name, row.pattern))
                matched.push_back(entry);
        EXPECT_EQ(SortedNames(matched), WithoutLinks(row.expected, linked));
    }
}

TEST(DirectorySearch, ListsEntriesInNameOrderRegardlessOfCaseWhateverOrderTheyWereMadeIn)
{
    // Which of two modules keeps an identity depends on which is found first, so the order must
    // be the same on every machine. Windows lists as its file system keeps a folder.
    if (PlatformRules::kOnWindows)
        GTEST_SKIP() << "the file system decides the order";
    TemporaryDirectory directory;
    for (const char* name : {"m.tst", "C.tst", "b10.tst", "a.tst", "z.tst", "B.tst", "b2.tst", "A1.tst", "_.tst"})
        directory.AddFile(name);
    std::vector<std::string> names;
    for (const Platform::DirectoryEntry& entry : Platform::FindDirectoryEntries(directory.Path(), "*.tst"))
        names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"_.tst", "a.tst", "A1.tst", "B.tst", "b10.tst", "b2.tst", "C.tst",
                                               "m.tst", "z.tst"}));
}

TEST(DirectorySearch, MissingDirectoryYieldsNothing)
{
    EXPECT_TRUE(Platform::FindDirectoryEntries("/nonexistent/detectionapi/", "*").empty());
}

TEST(DirectorySearch, IdentityIsTheSameThroughEveryNameOfADirectory)
{
    TemporaryDirectory directory;
    directory.AddDirectory("real");
    directory.AddDirectory("other");
    directory.AddFile("file");
    const bool linked = MakeDirectoryLink(directory.Path() + "real", directory.Path() + "link");

    // Other names of "real": a link to it; on Windows, where case makes no other name, also the
    // name in other case and with either separator at its end.
    std::vector<std::string> names = {"real/"};
    if (linked)
        names.push_back("link/");
    if (PlatformRules::kOnWindows)
        names.insert(names.end(), {"REAL", "Real\\"});

    Platform::DirectoryIdentity real{}, other{}, unused{};
    ASSERT_TRUE(Platform::GetDirectoryIdentity(directory.Path() + "real", real));
    ASSERT_TRUE(Platform::GetDirectoryIdentity(directory.Path() + "other", other));
    for (const std::string& name : names)
    {
        Platform::DirectoryIdentity same{};
        ASSERT_TRUE(Platform::GetDirectoryIdentity(directory.Path() + name, same)) << name;
        EXPECT_TRUE(real == same) << name;
    }
    EXPECT_FALSE(real == other);
    EXPECT_TRUE(real < other || other < real);
    EXPECT_FALSE(Platform::GetDirectoryIdentity(directory.Path() + "file", unused));
    EXPECT_FALSE(Platform::GetDirectoryIdentity(directory.Path() + "missing", unused));
}

// One opening answers for both: the identity is the one GetDirectoryIdentity gives for the same
// directory, the entries those of a search for "*", links counted as what they point to.
TEST(DirectorySearch, ListingGivesTheIdentityAndEveryEntryOfOneOpening)
{
    TemporaryDirectory directory;
    directory.AddDirectory("sub");
    directory.AddFile("file.tst");
    const bool linked = MakeDirectoryLink(directory.Path() + "sub", directory.Path() + "folderlink");
    if (linked)
    {
        fs::create_symlink(directory.Path() + "file.tst", directory.Path() + "filelink");
        fs::create_symlink(directory.Path() + "missing", directory.Path() + "danglinglink");
    }

    // "." and ".." are directories as well.
    std::vector<std::string> expected = {"./", "../", "file.tst", "sub/"};
    if (linked)
        expected.insert(expected.end(), {"danglinglink", "filelink", "folderlink/"});
    std::sort(expected.begin(), expected.end());

    // Through its own name and, where there are links, through a link to it.
    std::vector<std::string> names = {directory.Path()};
    if (linked && MakeDirectoryLink(directory.Path(), directory.Path() + "sub/up"))
        names.push_back(directory.Path() + "sub/up/");
    Platform::DirectoryIdentity identity{};
    ASSERT_TRUE(Platform::GetDirectoryIdentity(directory.Path(), identity));
    for (const std::string& path : names)
    {
        SCOPED_TRACE(path);
        Platform::DirectoryListing listing;
        ASSERT_TRUE(Platform::ListDirectory(path, listing));
        EXPECT_TRUE(listing.identity == identity);
        EXPECT_EQ(SortedNames(listing.entries), expected);
        EXPECT_EQ(SortedNames(listing.entries), SortedNames(Platform::FindDirectoryEntries(path, "*")));
    }

    Platform::DirectoryListing none;
    none.entries.push_back(Platform::DirectoryEntry{"stale", false});
    EXPECT_FALSE(Platform::ListDirectory(directory.Path() + "missing/", none));
    EXPECT_TRUE(none.entries.empty());
    EXPECT_FALSE(Platform::ListDirectory(directory.Path() + "file.tst", none));
    EXPECT_TRUE(none.entries.empty());
}

// POSIX: '/' separates, and the case of a path is kept because it makes another name. Windows:
// '\' separates (a name also ends at '/'), only a backslash counts as a path's end, and paths are
// lower-cased because case makes no other name.
TEST(Paths, SeparatorsAndCaseFollowThePlatform)
{
    EXPECT_EQ(Platform::PathSeparator(), PlatformRules::kThis.separator);
    struct Expected
    {
        std::string withSeparator;
        std::string withoutFileName;
        std::string folded;
    };
    struct Row
    {
        std::string path;
        Expected posix;
        Expected windows;
    };
    // Longer than the shell's path functions take (MAX_PATH).
    const std::string longPath = "C:\\" + std::string(300, 'L');
    const Row rows[] = {
        {"/usr/Lib/detectionapi/libdetectionapi.so",
         {"/usr/Lib/detectionapi/libdetectionapi.so/", "/usr/Lib/detectionapi", "/usr/Lib/detectionapi/libdetectionapi.so"},
         {"/usr/Lib/detectionapi/libdetectionapi.so\\", "/usr/Lib/detectionapi",
          "/usr/lib/detectionapi/libdetectionapi.so"}},
        {"C:\\Program Files\\Detection\\detectionapi.dll",
         {"C:\\Program Files\\Detection\\detectionapi.dll/", "", "C:\\Program Files\\Detection\\detectionapi.dll"},
         {"C:\\Program Files\\Detection\\detectionapi.dll\\", "C:\\Program Files\\Detection",
          "c:\\program files\\detection\\detectionapi.dll"}},
        {"/dir/", {"/dir/", "/dir", "/dir/"}, {"/dir/\\", "/dir", "/dir/"}},
        {"C:\\Dir\\", {"C:\\Dir\\/", "", "C:\\Dir\\"}, {"C:\\Dir\\", "C:\\Dir", "c:\\dir\\"}},
        {"name", {"name/", "", "name"}, {"name\\", "", "name"}},
        {"", {"/", "", ""}, {"\\", "", ""}},
        {longPath, {longPath + "/", "", longPath}, {longPath + "\\", "C:", "c:\\" + std::string(300, 'l')}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.path);
        const Expected& expected = PlatformRules::kOnWindows ? row.windows : row.posix;
        EXPECT_EQ(Platform::AddTrailingSeparator(row.path), expected.withSeparator);
        EXPECT_EQ(Platform::RemoveFileName(row.path), expected.withoutFileName);
        EXPECT_EQ(Platform::FoldPathCase(row.path), expected.folded);
    }
}

TEST(Modules, AFileThatIsNoModuleDoesNotLoad)
{
    TemporaryDirectory directory;
    directory.AddFile("text.tst");
    EXPECT_EQ(Platform::LoadModule(directory.Path() + "text.tst"), nullptr);
    EXPECT_EQ(Platform::LoadModule(directory.Path() + "missing.tst"), nullptr);
}
