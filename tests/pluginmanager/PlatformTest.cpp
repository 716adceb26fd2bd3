// The POSIX platform layer under the plug-in manager: directory search with its wildcard
// matching, directory identities, paths and module loading failures.
#include "detectionapi/platform/DirectorySearch.h"
#include "detectionapi/platform/Module.h"
#include "detectionapi/platform/Paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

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
    for (const char* name : {"A.TST", "b.tst", "c.tstx", "d.ts", ".tst", "[x].tst", "ab.intr"})
        directory.AddFile(name);
    directory.AddDirectory("e.tst");
    fs::create_directory_symlink(directory.Path() + "e.tst", directory.Path() + "link.tst");

    struct Row
    {
        const char* pattern;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {"*.tst", {".tst", "A.TST", "[x].tst", "b.tst", "e.tst/", "link.tst/"}},
        {"?.tst", {"A.TST", "b.tst", "e.tst/"}},
        {"*.TST*", {".tst", "A.TST", "[x].tst", "b.tst", "c.tstx", "e.tst/", "link.tst/"}},
        {"a*", {"A.TST", "ab.intr"}},
        {"[x].tst", {"[x].tst"}},
        {"*.none", {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pattern);
        EXPECT_EQ(SortedNames(Platform::FindDirectoryEntries(directory.Path(), row.pattern)), row.expected);
    }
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
    fs::create_directory_symlink(directory.Path() + "real", directory.Path() + "link");

    Platform::DirectoryIdentity real{}, link{}, other{}, unused{};
    ASSERT_TRUE(Platform::GetDirectoryIdentity(directory.Path() + "real", real));
    ASSERT_TRUE(Platform::GetDirectoryIdentity(directory.Path() + "link/", link));
    ASSERT_TRUE(Platform::GetDirectoryIdentity(directory.Path() + "other", other));
    EXPECT_TRUE(real == link);
    EXPECT_FALSE(real == other);
    EXPECT_TRUE(real < other || other < real);
    EXPECT_FALSE(Platform::GetDirectoryIdentity(directory.Path() + "file", unused));
    EXPECT_FALSE(Platform::GetDirectoryIdentity(directory.Path() + "missing", unused));
}

// POSIX rules: '/' separates, and the case of a path is kept because it makes another name.
TEST(Paths, SeparatorsAndCaseFollowThePlatform)
{
    EXPECT_EQ(Platform::PathSeparator(), '/');
    struct Row
    {
        const char* path;
        const char* withSeparator;
        const char* withoutFileName;
    };
    const Row rows[] = {
        {"/usr/Lib/detectionapi/libdetectionapi.so", "/usr/Lib/detectionapi/libdetectionapi.so/",
         "/usr/Lib/detectionapi"},
        {"/dir/", "/dir/", "/dir"},
        {"name", "name/", ""},
        {"", "/", ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(Platform::AddTrailingSeparator(row.path), row.withSeparator);
        EXPECT_EQ(Platform::RemoveFileName(row.path), row.withoutFileName);
        EXPECT_EQ(Platform::FoldPathCase(row.path), row.path);
    }
}

TEST(Modules, AFileThatIsNoModuleDoesNotLoad)
{
    TemporaryDirectory directory;
    directory.AddFile("text.tst");
    EXPECT_EQ(Platform::LoadModule(directory.Path() + "text.tst"), nullptr);
    EXPECT_EQ(Platform::LoadModule(directory.Path() + "missing.tst"), nullptr);
}
