// Lookups of localized texts in a file chosen with SetIniPath. Every test sets the path first, so
// none depends on which lookup of the process came first (the default file is tested apart).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "detectionapi/detectionapi.h"
#include "support/PlatformRules.h"
#include "support/TemporaryDirectory.h"

namespace
{

TEST(LocalizedStringTest, EntriesOfTheLocalizationSectionReplaceTheirKeys)
{
    const TemporaryDirectory directory;
    SetIniPath(directory.Write("local.ini", "[other]\nno=Nein\n[localization]\nyes=Oui\nmemory=Arbeitsspeicher\n"));
    EXPECT_EQ(GetLocalizedString("yes"), "Oui");
    EXPECT_EQ(GetLocalizedString("memory"), "Arbeitsspeicher");
    // Only the section "localization" counts; absent entries yield the key.
    EXPECT_EQ(GetLocalizedString("no"), "no");
    EXPECT_EQ(GetLocalizedString("cpu"), "cpu");
    EXPECT_EQ(GetLocalizedString(""), "");
}

TEST(LocalizedStringTest, WithoutAFileEveryLookupYieldsItsKey)
{
    const TemporaryDirectory directory;
    SetIniPath((directory.Path() / "absent.ini").string());
    EXPECT_EQ(GetLocalizedString("yes"), "yes");
    SetIniPath("");
    EXPECT_EQ(GetLocalizedString("yes"), "yes");
    EXPECT_EQ(GetLocalizedString("no"), "no");
}

TEST(LocalizedStringTest, EachSetIniPathReplacesTheFileOfTheFollowingLookups)
{
    const TemporaryDirectory directory;
    const std::string french = directory.Write("fr.ini", "[localization]\nyes=Oui\n");
    const std::string german = directory.Write("de.ini", "[localization]\nyes=Ja\n");
    SetIniPath(french);
    EXPECT_EQ(GetLocalizedString("yes"), "Oui");
    SetIniPath(german);
    EXPECT_EQ(GetLocalizedString("yes"), "Ja");
    SetIniPath(french);
    EXPECT_EQ(GetLocalizedString("yes"), "Oui");
}

// SetIniPath keeps a path whole, however long. Windows' profile reader takes no path of MAX_PATH
// characters or more, so there a file that deep is not read and the key comes back.
TEST(LocalizedStringTest, PathsOfAnyLengthAreKeptWhole)
{
    const TemporaryDirectory directory;
    const std::string fileName = "local.ini";
    const std::size_t longest = PlatformRules::kThis.longestPath;
    for (const std::size_t length : {std::size_t{200}, std::size_t{1500}})
    {
        SCOPED_TRACE(length);
        const std::string path = (directory.Deep(length - fileName.size() - 1) / fileName).string();
        {
            std::ofstream(path) << "[localization]\nyes=Oui\n";
        }
        ASSERT_TRUE(std::filesystem::exists(path));
        ASSERT_GE(path.size() + 1, length);
        SetIniPath(path);
        EXPECT_EQ(GetLocalizedString("yes"), longest == 0 || path.size() <= longest ? "Oui" : "yes");
    }
}

TEST(LocalizedStringTest, TextsAreCutTo1023Characters)
{
    const TemporaryDirectory directory;
    const std::string longText(1500, 't');
    SetIniPath(directory.Write("local.ini", "[localization]\nlong=" + longText + "\n"));
    EXPECT_EQ(GetLocalizedString("long"), longText.substr(0, 1023));
    const std::string longKey(1500, 'k');
    EXPECT_EQ(GetLocalizedString(longKey.c_str()), longKey.substr(0, 1023));
}

TEST(LocalizedStringTest, NullKeyYieldsAnEmptyText)
{
    const TemporaryDirectory directory;
    SetIniPath(directory.Write("local.ini", "[localization]\nyes=Oui\n"));
    EXPECT_EQ(GetLocalizedString(nullptr), "");
}

}  // namespace
