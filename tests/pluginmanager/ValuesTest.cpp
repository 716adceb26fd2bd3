// The value classes plug-ins compile against: identities, dependencies and search patterns.
#include "detectionapi/pluginmanager/PluginDependency.h"
#include "detectionapi/pluginmanager/PluginID.h"
#include "detectionapi/pluginmanager/SearchPattern.h"

#include <gtest/gtest.h>

#include <string>

#include "support/PlatformRules.h"

using PluginManagerAPI::PluginID;
using PluginManagerAPI::SearchPattern;

namespace
{
// The literal in the return statement has to convert to a PluginID implicitly, so this function
// stops compiling if the constructor from an integer becomes explicit.
PluginID AnswerLikeADescriptor()
{
    return 42;
}
}  // namespace

TEST(PluginIdentity, ComparesByValueOnly)
{
    // The const object without an initializer also needs PluginID to have a usable default
    // constructor, whose value is checked as 0 below.
    const PluginID fromValue(7), copy = fromValue, other(8), zero;
    EXPECT_EQ(AnswerLikeADescriptor().GetValue(), 42u);
    EXPECT_EQ(zero.GetValue(), 0u);
    EXPECT_TRUE(fromValue == copy);
    EXPECT_FALSE(fromValue != copy);
    EXPECT_TRUE(fromValue != other);
    EXPECT_FALSE(fromValue == other);
    // With the integer on the left, a comparison that converts only its right-hand operand is not
    // enough.
    EXPECT_TRUE(7 == fromValue);
    // The largest 32-bit value has to come back unchanged, so it is not reserved as an invalid
    // marker or narrowed on the way.
    EXPECT_EQ(PluginID(0xFFFFFFFFu).GetValue(), 0xFFFFFFFFu);
    PluginID assigned;
    assigned = other;
    EXPECT_EQ(assigned, other);
}

TEST(PluginDependencyRecord, KeepsIdentityAndItsOwnCopyOfTheDescription)
{
    // A writable array rather than a literal, so that it can be changed after construction. Had
    // the dependency kept only the pointer, the description would read "Xeeds the memory test".
    char text[] = "needs the memory test";
    Detection::PluginDependency dependency(PluginID(3), text);
    text[0] = 'X';
    const Detection::PluginDependency copy(dependency);
    EXPECT_EQ(copy.GetPluginID(), PluginID(3));
    EXPECT_STREQ(copy.GetDescription(), "needs the memory test");
    // Starts with another identity and another text, so the checks pass only if assignment
    // replaces both.
    Detection::PluginDependency assigned(PluginID(9), "other");
    assigned = dependency;
    EXPECT_EQ(assigned.GetPluginID().GetValue(), 3u);
    EXPECT_STREQ(assigned.GetDescription(), "needs the memory test");
}

// The pattern is always lower-cased. The directory ends with the platform's separator; on Windows
// it is lower-cased too (case makes no other name there), and only a backslash counts as its end.
TEST(SearchPatternValue, NormalizesDirectoryAndPattern)
{
    struct Row
    {
        const char* directory;
        const char* pattern;
        const char* expectedPosix;
        const char* expectedWindows;
        const char* expectedPattern;
    };
    // Each row holds the results for both platforms. "/opt/detection/" stays as it is on POSIX but
    // gains a backslash on Windows, while "C:\Detection\" does the reverse and gains a slash on
    // POSIX. An empty directory becomes the separator alone.
    const Row rows[] = {
        {"/Opt/Detection", "*.TST", "/Opt/Detection/", "/opt/detection\\", "*.tst"},
        {"/opt/detection/", "*.Intr", "/opt/detection/", "/opt/detection/\\", "*.intr"},
        {"relative/Dir", "Name?.tst", "relative/Dir/", "relative/dir\\", "name?.tst"},
        {"C:\\Program Files\\Detection", "*.tst", "C:\\Program Files\\Detection/",
         "c:\\program files\\detection\\", "*.tst"},
        {"C:\\Detection\\", "*.tst", "C:\\Detection\\/", "c:\\detection\\", "*.tst"},
        {"", "*", "/", "\\", "*"},
    };
    const bool windows = PlatformRules::kOnWindows;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.directory);
        const SearchPattern pattern(row.directory, row.pattern, false);
        EXPECT_EQ(pattern.GetDirectory(), windows ? row.expectedWindows : row.expectedPosix);
        EXPECT_EQ(pattern.GetPattern(), row.expectedPattern);
        EXPECT_FALSE(pattern.IsRecursive());
    }
    EXPECT_TRUE(SearchPattern("/a", "*", true).IsRecursive());
}

TEST(SearchPatternValue, ListKeepsPatternsInOrder)
{
    PluginManagerAPI::SearchPatternList list;
    EXPECT_TRUE(list.IsEmpty());
    list.Add(SearchPattern("/first", "*.tst", true));
    list.Add(SearchPattern("/second", "*.intr", false));
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_FALSE(list.IsEmpty());
    // "/first" is already lower case, so the two platforms differ only in the separator added at
    // the end.
    EXPECT_EQ(list.GetAt(0).GetDirectory(), std::string("/first") + PlatformRules::kThis.separator);
    EXPECT_EQ(list.GetAt(1).GetPattern(), "*.intr");
}
