// The profile (INI) reader of the platform layer: a table of file texts and lookups, then the
// cache, which must notice every change of a file.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "detectionapi/platform/ProfileString.h"
#include "support/PlatformRules.h"
#include "support/TemporaryDirectory.h"

namespace
{

// The size counts the terminating zero, so at most 1023 characters come back. The cases for
// over-long values and defaults rest on this number.
const std::size_t kBufferSize = 1024;

// Most tests vary the file alone, so the section, key and default are preset. None of the files
// written here holds the text "DEFAULT", so getting it back means that no entry was found, which
// an empty value could not tell.
std::string Read(const std::string& path, const std::string& section = "localization",
                 const std::string& key = "yes", const std::string& defaultText = "DEFAULT")
{
    return Platform::ReadProfileString(section, key, defaultText, kBufferSize, path);
}

// One file text with one lookup in it. The name also becomes the file name, so it must be unique
// in the table and made of characters that a file name may hold; two equal names would let one row
// overwrite the file of another.
struct ProfileCase
{
    const char* name;
    std::string text;
    std::string section;
    std::string key;
    std::string expected;
};

TEST(ProfileStringTest, ReadsEntriesAsTheSystemProfileReaderDoes)
{
    const std::string longValue(2000, 'v');
    const std::vector<ProfileCase> cases = {
        {"plain entry", "[localization]\nyes=Oui\n", "localization", "yes", "Oui"},
        {"last line without newline", "[localization]\nno=Non\nyes=Oui", "localization", "yes", "Oui"},
        {"section name in other case", "[LocaliZATION]\nyes=Oui\n", "localization", "yes", "Oui"},
        {"key in other case", "[localization]\nYeS=Oui\n", "localization", "yes", "Oui"},
        {"lookup in other case", "[localization]\nyes=Oui\n", "LOCALIZATION", "YES", "Oui"},
        {"value keeps its case", "[localization]\nyes=OuI\n", "localization", "yes", "OuI"},
        {"blanks around names and value", "  [  localization \t]  \n \t yes  =  Oui \t \n", "localization", "yes",
         "Oui"},
        {"blanks inside names and value", "[local strings]\nsound card = Carte son  \n", "local strings",
         "sound card", "Carte son"},
        {"double quotes keep blanks", "[localization]\nyes=\"  Oui  \"\n", "localization", "yes", "  Oui  "},
        {"single quotes keep blanks", "[localization]\nyes=' Oui '\n", "localization", "yes", " Oui "},
        {"blanks outside quotes dropped", "[localization]\nyes=  \"Oui\"  \n", "localization", "yes", "Oui"},
        {"mismatched quotes stay", "[localization]\nyes=\"Oui'\n", "localization", "yes", "\"Oui'"},
        {"opening quote only stays", "[localization]\nyes=\"Oui\n", "localization", "yes", "\"Oui"},
        {"single quote character stays", "[localization]\nyes=\"\n", "localization", "yes", "\""},
        {"quotes inside stay", "[localization]\nyes=a \"b\" c\n", "localization", "yes", "a \"b\" c"},
        {"empty quotes give empty text", "[localization]\nyes=\"\"\n", "localization", "yes", ""},
        {"empty value is a value", "[localization]\nyes=\n", "localization", "yes", ""},
        {"value with equals signs", "[localization]\nyes=a=b=c\n", "localization", "yes", "a=b=c"},
        {"comment line", "[localization]\n;yes=Non\nyes=Oui\n", "localization", "yes", "Oui"},
        {"indented comment line", "[localization]\n   ; yes=Non\n", "localization", "yes", "DEFAULT"},
        {"commented section", ";[localization]\n[other]\nyes=Non\n", "localization", "yes", "DEFAULT"},
        {"semicolon inside a value stays", "[localization]\nyes=Oui ; c'est ca\n", "localization", "yes",
         "Oui ; c'est ca"},
        {"first of repeated keys wins", "[localization]\nyes=Oui\nYES=Non\n", "localization", "yes", "Oui"},
        {"first of repeated sections wins", "[localization]\nyes=Oui\n[Localization]\nyes=Non\n", "localization",
         "yes", "Oui"},
        {"repeated section is not read", "[localization]\nno=Non\n[localization]\nyes=Oui\n", "localization",
         "yes", "DEFAULT"},
        {"key of another section", "[other]\nyes=Non\n[localization]\nno=Non\n", "localization", "yes",
         "DEFAULT"},
        {"key after the section ended", "[localization]\nno=Non\n[other]\nyes=Non\n", "localization", "yes",
         "DEFAULT"},
        {"key before every section", "yes=Non\n[localization]\n", "localization", "yes", "DEFAULT"},
        {"missing section", "[other]\nyes=Non\n", "localization", "yes", "DEFAULT"},
        {"missing key", "[localization]\nno=Non\n", "localization", "yes", "DEFAULT"},
        {"line without equals sign is no entry", "[localization]\nyes\n", "localization", "yes", "DEFAULT"},
        {"empty file", "", "localization", "yes", "DEFAULT"},
        {"CRLF lines", "[localization]\r\nno=Non\r\nyes=Oui\r\n", "localization", "yes", "Oui"},
        {"CRLF after quotes", "[localization]\r\nyes=\" Oui \"\r\n", "localization", "yes", " Oui "},
        {"byte-order mark", "\xEF\xBB\xBF[localization]\nyes=Oui\n", "localization", "yes", "Oui"},
        {"byte-order mark before CRLF", "\xEF\xBB\xBF[localization]\r\nyes=Oui\r\n", "localization", "yes", "Oui"},
        {"value of 1023 characters kept", "[localization]\nyes=" + longValue.substr(0, 1023) + "\n", "localization",
         "yes", longValue.substr(0, 1023)},
        {"over-long value cut to 1023", "[localization]\nyes=" + longValue + "\n", "localization", "yes",
         longValue.substr(0, 1023)},
        {"text after the closing bracket", "[localization] ; strings\nyes=Oui\n", "localization", "yes", "Oui"},
        // Two malformed headers that the system reader the Windows suite runs on (Wine's) does not
        // take as sections, where ours does; no shipped file has either.
        {"unclosed header names the rest of its line", "[ localization \nyes=Oui\n", "localization", "yes",
         PlatformRules::kOnWindows ? "DEFAULT" : "Oui"},
        {"empty section name", "[]\nyes=Oui\n", "", "yes", PlatformRules::kOnWindows ? "DEFAULT" : "Oui"},
        {"lone bracket is an empty section name", "[\nyes=Oui\n", "", "yes", "Oui"},
        {"blank key name", "[localization]\n = Non\nyes=Oui\n", "localization", "", "Non"},
    };
    const TemporaryDirectory directory;
    for (const ProfileCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A file of its own per case, so that no case reads what the cache kept of another.
        const std::string path = directory.Write(std::string(c.name) + ".ini", c.text);
        EXPECT_EQ(Read(path, c.section, c.key), c.expected);
    }
}

TEST(ProfileStringTest, MissingOrUnreadableFilesYieldTheDefault)
{
    const TemporaryDirectory directory;
    EXPECT_EQ(Read((directory.Path() / "absent.ini").string()), "DEFAULT");
    // The path exists but names a directory, so finding something under the name is not enough to
    // read it.
    EXPECT_EQ(Read(directory.Path().string()), "DEFAULT");
    EXPECT_EQ(Read(""), "DEFAULT");
}

TEST(ProfileStringTest, DefaultAndResultAreCutToTheBuffer)
{
    const TemporaryDirectory directory;
    const std::string path = directory.Write("local.ini", "[localization]\nyes=Oui\n");
    const std::string longDefault(1500, 'd');
    // A default goes through the same cut as a value found in the file: of 1500 characters, 1023
    // are left.
    EXPECT_EQ(Read(path, "localization", "absent", longDefault), longDefault.substr(0, 1023));
    // Size 3 leaves room for two characters and the terminating zero, so "Oui" becomes "Ou". Size
    // 1 holds the zero alone, and size 0 not even that; both give an empty text.
    EXPECT_EQ(Platform::ReadProfileString("localization", "yes", "DEFAULT", 3, path), "Ou");
    EXPECT_EQ(Platform::ReadProfileString("localization", "yes", "DEFAULT", 1, path), "");
    EXPECT_EQ(Platform::ReadProfileString("localization", "yes", "DEFAULT", 0, path), "");
}

// Each step changes the file in a way that is harder to notice than the one before, then removes
// it and brings it back. The steps build on each other, so their order matters.
TEST(ProfileStringTest, ChangedFilesAreReadAgain)
{
    const TemporaryDirectory directory;
    const std::string path = directory.Write("local.ini", "[localization]\nyes=Oui\n");
    // The first read takes the text from the file, and the second may be answered by the cache;
    // both must agree. If the first one fails, the steps below prove nothing, hence the ASSERT.
    ASSERT_EQ(Read(path), "Oui");
    EXPECT_EQ(Read(path), "Oui");

    // A new length.
    directory.Write("local.ini", "[localization]\nyes=Jawohl\n");
    // "Jawohl" has six characters where "Oui" had three, so the file size alone gives the change
    // away.
    EXPECT_EQ(Read(path), "Jawohl");

    // Same length and rewritten in place; only the timestamps tell.
    directory.Write("local.ini", "[localization]\nyes=Sicher\n");
    // Ten years back is far from the time of any earlier write, so even a file system with coarse
    // timestamps shows a different time. "Jawohl", "Sicher" and "Claro!" all have six characters,
    // which keeps the file size out of it.
    const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 10);
    std::filesystem::last_write_time(path, longAgo);
    EXPECT_EQ(Read(path), "Sicher");

    // Same length, replaced by another file with the old modification time.
    const std::string replacement = directory.Write("replacement.ini", "[localization]\nyes=Claro!\n");
    // The replacement gets the very time set on the file it is about to replace. Size and
    // modification time are then equal before and after the rename, and a cache that compares
    // those two alone would still answer "Sicher".
    std::filesystem::last_write_time(replacement, longAgo);
    std::filesystem::rename(replacement, path);
    // Wine's reader keeps what it parsed of a file for as long as the file's modification time
    // stays the same, so there the replaced text is still read.
    EXPECT_EQ(Read(path), PlatformRules::UnderWine() ? "Sicher" : "Claro!");

    // Gone.
    std::filesystem::remove(path);
    // What was kept of the file must not outlive it.
    EXPECT_EQ(Read(path), "DEFAULT");

    // Back again.
    directory.Write("local.ini", "[localization]\nyes=Si\n");
    // The failed lookup just before must not be remembered either once the file exists again.
    EXPECT_EQ(Read(path), "Si");
}

// A file is known by what it is as well as by its name: moved away, replaced while a second name
// keeps it, or left with one of its two names, it must answer as its name now does.
TEST(ProfileStringTest, MovedAndLinkedFilesAnswerByName)
{
    const TemporaryDirectory directory;
    const std::string path = directory.Write("local.ini", "[localization]\nyes=Oui\n");
    const std::string moved = (directory.Path() / "moved.ini").string();
    ASSERT_EQ(Read(path), "Oui");
    // Renaming changes neither the content nor the modification time, so the old name has to fail
    // because nothing is there any more, and the new name has to answer with the same text.
    std::filesystem::rename(path, moved);
    EXPECT_EQ(Read(path), "DEFAULT");
    EXPECT_EQ(Read(moved), "Oui");

    directory.Write("local.ini", "[localization]\nyes=Ja\n");
    const std::string kept = (directory.Path() / "kept.ini").string();
    // From here on two names lead to one file, so a cache that knows files by identity sees the
    // same one under both.
    std::filesystem::create_hard_link(path, kept);
    ASSERT_EQ(Read(path), "Ja");
    // The rename puts another file under the first name, while the old file lives on under its
    // second name. The two names now have to give different answers.
    std::filesystem::rename(directory.Write("replacement.ini", "[localization]\nyes=Nein\n"), path);
    EXPECT_EQ(Read(path), "Nein");
    EXPECT_EQ(Read(kept), "Ja");

    // The second name goes, the file stays; then the last name goes too.
    std::filesystem::remove(path);
    // The first name returns to the file that says "Ja", after having stood for the one that says
    // "Nein".
    std::filesystem::create_hard_link(kept, path);
    ASSERT_EQ(Read(path), "Ja");
    // This removes the name under which the file lived on; the link made two steps earlier keeps
    // the content reachable.
    std::filesystem::remove(kept);
    EXPECT_EQ(Read(path), "Ja");
    std::filesystem::remove(path);
    EXPECT_EQ(Read(path), "DEFAULT");
}

// Lookups taking turns among many files see the changes of each one.
TEST(ProfileStringTest, ManyFilesInTurnFollowTheirChanges)
{
    const TemporaryDirectory directory;
    // Writing and rewriting go through the same function, so a rewrite hits the file made for that
    // number.
    const auto name = [](std::size_t i) { return "local" + std::to_string(i) + ".ini"; };
    std::vector<std::string> paths;
    // Each file holds its own number as the value, so an answer taken from another file is seen at
    // once.
    for (std::size_t i = 0; i < 12; ++i)
        paths.push_back(directory.Write(name(i), "[localization]\nyes=" + std::to_string(i) + "\n"));
    // In the second round each file is read again after eleven others, which shows that a cache
    // entry pushed out or reused in between still leads to the right text.
    for (int round = 0; round < 2; ++round)
    {
        for (std::size_t i = 0; i < paths.size(); ++i)
            ASSERT_EQ(Read(paths[i]), std::to_string(i));
    }
    // Every third file rewritten, every third one removed, the rest left as they are.
    for (std::size_t i = 0; i < paths.size(); ++i)
    {
        // With twelve files, 0, 3, 6 and 9 are rewritten, 1, 4, 7 and 10 are removed, and 2, 5, 8
        // and 11 stay.
        if (i % 3 == 0)
            directory.Write(name(i), "[localization]\nyes=changed\n");
        else if (i % 3 == 1)
            std::filesystem::remove(paths[i]);
    }
    for (std::size_t i = 0; i < paths.size(); ++i)
    {
        SCOPED_TRACE(paths[i]);
        // The same split by remainder gives the expected text: file 3 answers "changed", file 4
        // the default, and file 5 still "5".
        EXPECT_EQ(Read(paths[i]), i % 3 == 0 ? "changed" : i % 3 == 1 ? "DEFAULT" : std::to_string(i));
    }
}

}  // namespace
