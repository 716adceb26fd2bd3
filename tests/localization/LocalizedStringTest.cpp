// Lookups of localized texts in a file chosen with SetIniPath. Every test sets the path first, so
// none depends on which lookup of the process came first (the default file is tested apart).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "detectionapi/detectionapi.h"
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

TEST(LocalizedStringTest, PathsOfAnyLengthAreKeptWhole)
{
    const TemporaryDirectory directory;
    std::filesystem::path deep = directory.Path();
    while (deep.string().size() < 1500)
        deep /= std::string(100, 'd');
    std::filesystem::create_directories(deep);
    const std::string path = (deep / "local.ini").string();
    {
        std::ofstream(path) << "[localization]\nyes=Oui\n";
    }
    ASSERT_GT(path.size(), 1024u);
    SetIniPath(path);
    EXPECT_EQ(GetLocalizedString("yes"), "Oui");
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
