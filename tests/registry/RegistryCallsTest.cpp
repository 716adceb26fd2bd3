// The registry calls: names, values, when changes are stored, and the errors of each call.

#include "RegistryTestSupport.h"

#include "support/PlatformRules.h"

#include <map>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace RegistryTest
{
namespace
{

using Calls = StoreTest;

const std::uint32_t kSz = Reg::TypeSz, kDword = Reg::TypeDword, kMultiSz = Reg::TypeMultiSz, kBinary = Reg::TypeBinary;

TEST_F(Calls, NamesMatchWithoutRegardToAsciiCaseAndKeepTheirFirstCase)
{
    ASSERT_EQ(Write(HKEY_CURRENT_USER, "Software\\MixedCase", "ValueName", kSz, Bytes("one", 4)), Reg::Success);
    ASSERT_EQ(Write(HKEY_CURRENT_USER, "SOFTWARE\\mixedCASE", "VALUENAME", kSz, Bytes("two", 4)), Reg::Success);

    struct Row
    {
        const char* path;
        const char* name;
        long expected;
    };
    const Row rows[] = {
        {"Software\\MixedCase", "ValueName", Reg::Success},
        {"software\\mixedcase", "valuename", Reg::Success},
        {"SOFTWARE\\MIXEDCASE", "VALUENAME", Reg::Success},
        {"Software\\MixedCase\\", "vALUEnAME", Reg::Success},
        {"Software\\MixedCase", "ValueName ", Reg::ErrorFileNotFound},
        {"Software\\MixedCas", "ValueName", Reg::ErrorFileNotFound},
    };
    for (const Row& row : rows)
    {
        std::uint32_t type = 0;
        std::string data;
        EXPECT_EQ(Read(HKEY_CURRENT_USER, row.path, row.name, type, data), row.expected)
            << row.path << " / " << row.name;
        if (row.expected == Reg::Success)
        {
            EXPECT_EQ(data, Bytes("two", 4)) << "the second write replaced the first";
        }
    }

#if !defined(_WIN32)  // the library's own store file, where the system has no registry
    const std::string text = ReadFile(StoreFile());
    EXPECT_NE(text.find("[Software\\MixedCase]\n\"ValueName\" = sz \"two\"\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("SOFTWARE"), std::string::npos) << text;
    EXPECT_EQ(text.find("VALUENAME"), std::string::npos) << text;
#endif
}

// Which capitals beyond ASCII match is the platform's rule. The library's store folds ASCII only:
// Latin-1 and UTF-8 capitals are bytes like any other and match only themselves. Windows folds
// every letter of the ANSI code page (here 1252, where C4 and E4 are one letter's two cases, and
// the UTF-8 bytes of o-umlaut and O-umlaut are other signs, which do not fold).
TEST_F(Calls, OnlyTheirPlatformsLettersAreFolded)
{
    ASSERT_EQ(Write(HKEY_CURRENT_USER,
                    "Gr\xc3\xb6\xc3\x9f"
                    "e",
                    "\xc4", kSz, Bytes("x", 2)),
              Reg::Success);
    struct Row
    {
        const char* path;
        const char* name;
        long posix;
        long windows;
    };
    const Row rows[] = {
        {"GR\xc3\xb6\xc3\x9f"
         "E",
         "\xc4", Reg::Success, Reg::Success},
        {"GR\xc3\x96\xc3\x9f"
         "E",
         "\xc4", Reg::ErrorFileNotFound, Reg::ErrorFileNotFound},
        {"Gr\xc3\xb6\xc3\x9f"
         "e",
         "\xe4", Reg::ErrorFileNotFound, Reg::Success},
    };
    for (const Row& row : rows)
    {
        std::uint32_t type;
        std::string data;
        EXPECT_EQ(Read(HKEY_CURRENT_USER, row.path, row.name, type, data),
                  PlatformRules::kOnWindows ? row.windows : row.posix)
            << row.path << " / " << row.name;
    }
}

TEST_F(Calls, ValuesKeepTheirTypeAndEveryByte)
{
    std::string allBytes;
    for (int b = 0; b < 256; ++b)
        allBytes += static_cast<char>(b);
    struct Row
    {
        const char* name;
        std::uint32_t type;
        std::string data;
    };
    const Row rows[] = {
        {"text", kSz, Bytes("abc", 4)},
        {"empty text", kSz, Bytes("", 1)},
        {"text without its NUL", kSz, Bytes("abc", 3)},
        {"text with a NUL inside", kSz, Bytes("a\0b", 4)},
        {"text of no bytes", kSz, std::string()},
        {"text of every byte", kSz, allBytes.substr(1) + '\0'},
        {"text of markup", kSz, std::string("%41 \"q\" [k] # = \\ \r\n\t") + '\0'},
        {"text of broken UTF-8", kSz, std::string("\xc3\xa4 \xff \xc3 \xed\xa0\x80 \xf4\x90\x80\x80 \xe2\x82") + '\0'},
        {"dword", kDword, Bytes("\x01\x00\x00\x00", 4)},
        {"largest dword", kDword, Bytes("\xff\xff\xff\xff", 4)},
        {"short dword", kDword, Bytes("\x07\x00\x00", 3)},
        {"texts", kMultiSz, Bytes("x\0y\0", 5)},
        {"no texts", kMultiSz, Bytes("", 1)},
        {"texts with an empty one", kMultiSz, Bytes("x\0\0y\0", 6)},
        {"texts without the last NUL", kMultiSz, Bytes("x\0y", 4)},
        {"binary of every byte", kBinary, allBytes},
        {"binary of no bytes", kBinary, std::string()},
    };
    // What Windows reads back where it differs: it adds the NUL that a caller left out of a text's
    // size when one follows the text in memory.
    const std::map<std::string, std::string> readOnWindows = {{"text without its NUL", Bytes("abc", 4)}};
    HKEY key = nullptr;
    ASSERT_EQ(Reg::CreateKey(HKEY_CURRENT_USER, "Software\\Bytes", Reg::AccessAll, &key, nullptr), Reg::Success);
    for (const Row& row : rows)
    {
        ASSERT_EQ(Reg::SetValue(key, row.name, row.type, reinterpret_cast<const unsigned char*>(row.data.data()),
                                static_cast<std::uint32_t>(row.data.size())),
                  Reg::Success)
            << row.name;
    }
    ASSERT_EQ(Reg::CloseKey(key), Reg::Success);

    UseACopyOfTheStore();
    for (const Row& row : rows)
    {
        std::uint32_t type = 0;
        std::string data;
        ASSERT_EQ(Read(HKEY_CURRENT_USER, "Software\\Bytes", row.name, type, data), Reg::Success) << row.name;
        EXPECT_EQ(type, row.type) << row.name;
        const auto differing = readOnWindows.find(row.name);
        EXPECT_EQ(data, PlatformRules::kOnWindows && differing != readOnWindows.end() ? differing->second : row.data)
            << row.name;
    }
}

TEST_F(Calls, ChangesAreStoredWhenTheKeyIsClosedInOneRewrite)
{
    ASSERT_EQ(Write(HKEY_CURRENT_USER, "Software\\Other", "kept", kSz, Bytes("old", 4)), Reg::Success);
#if !defined(_WIN32)
    struct stat before;
    ASSERT_EQ(::stat(StoreFile().c_str(), &before), 0);
#endif

    HKEY key = nullptr;
    ASSERT_EQ(Reg::CreateKey(HKEY_CURRENT_USER, "Software\\Many", Reg::AccessAll, &key, nullptr), Reg::Success);
    for (int i = 0; i < 1000; ++i)
    {
        const std::string name = "value" + std::to_string(i);
        const std::string data = std::to_string(i * 7) + '\0';
        ASSERT_EQ(Reg::SetValue(key, name.c_str(), kSz, reinterpret_cast<const unsigned char*>(data.data()),
                                static_cast<std::uint32_t>(data.size())),
                  Reg::Success);
    }
    // Seen through the open key at once. The library's store shows them to nobody else and keeps
    // them off the disk until the close; the Windows registry shows every change to all at once.
    std::uint32_t type;
    std::string data;
    EXPECT_EQ(Query(key, "VALUE999", type, data), Reg::Success);
    EXPECT_EQ(data, Bytes("6993", 5));
    HKEY other = nullptr;
    const long otherOpen = Reg::OpenKey(HKEY_CURRENT_USER, "Software\\Many", Reg::AccessRead, &other);
    EXPECT_EQ(otherOpen, PlatformRules::kOnWindows ? Reg::Success : Reg::ErrorFileNotFound);
    if (otherOpen == Reg::Success)
    {
        EXPECT_EQ(Reg::CloseKey(other), Reg::Success);
    }
#if !defined(_WIN32)
    struct stat during;
    ASSERT_EQ(::stat(StoreFile().c_str(), &during), 0);
    EXPECT_EQ(during.st_ino, before.st_ino);
    EXPECT_EQ(during.st_size, before.st_size);
#endif

    ASSERT_EQ(Reg::CloseKey(key), Reg::Success);
    for (int i = 0; i < 1000; i += 111)
    {
        ASSERT_EQ(Read(HKEY_CURRENT_USER, "Software\\Many", "value" + std::to_string(i), type, data), Reg::Success);
        EXPECT_EQ(data, std::to_string(i * 7) + '\0');
    }
    EXPECT_EQ(Read(HKEY_CURRENT_USER, "Software\\Other", "kept", type, data), Reg::Success);
#if !defined(_WIN32)
    EXPECT_EQ(Entries(store_), (std::vector<std::string>{"HKEY_CURRENT_USER.lock", "HKEY_CURRENT_USER.txt"}));
#endif
}

TEST_F(Calls, KeysMadeWithoutValuesExistAfterTheirClose)
{
    HKEY key = nullptr;
    std::uint32_t disposition = 0;
    ASSERT_EQ(Reg::CreateKey(HKEY_CURRENT_USER, "Software\\Empty\\", Reg::AccessAll, &key, &disposition), Reg::Success);
    EXPECT_EQ(disposition, Reg::CreatedNewKey);
    ASSERT_EQ(Reg::CloseKey(key), Reg::Success);

    ASSERT_EQ(Reg::CreateKey(HKEY_CURRENT_USER, "software\\empty", Reg::AccessAll, &key, &disposition), Reg::Success);
    EXPECT_EQ(disposition, Reg::OpenedExistingKey);
    ASSERT_EQ(Reg::CloseKey(key), Reg::Success);
    for (const char* path : {"Software", "Software\\Empty"})
    {
        ASSERT_EQ(Reg::OpenKey(HKEY_CURRENT_USER, path, Reg::AccessRead, &key), Reg::Success) << path;
        EXPECT_EQ(Reg::CloseKey(key), Reg::Success);
    }
}

TEST_F(Calls, KeysOpenedBelowAnOpenKeyAndRootValues)
{
    HKEY parent = nullptr, child = nullptr;
    ASSERT_EQ(Reg::CreateKey(HKEY_CURRENT_USER, "Software\\Parent", Reg::AccessAll, &parent, nullptr), Reg::Success);
    ASSERT_EQ(Reg::CreateKey(parent, "Child", Reg::AccessAll, &child, nullptr), Reg::Success);
    const unsigned char one[] = {1, 0, 0, 0};
    ASSERT_EQ(Reg::SetValue(child, "n", kDword, one, 4), Reg::Success);
    ASSERT_EQ(Reg::CloseKey(child), Reg::Success);
    ASSERT_EQ(Reg::CloseKey(parent), Reg::Success);

    // Set on a root key directly, stored at once.
    ASSERT_EQ(Reg::SetValue(HKEY_CURRENT_USER, "top", kDword, one, 4), Reg::Success);

    std::uint32_t type;
    std::string data;
    EXPECT_EQ(Read(HKEY_CURRENT_USER, "Software\\Parent\\Child", "n", type, data), Reg::Success);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, nullptr, "top", type, data), Reg::Success);
    EXPECT_EQ(Query(HKEY_CURRENT_USER, "TOP", type, data), Reg::Success);
    EXPECT_EQ(data, Bytes("\x01\0\0\0", 4));
    // The other root key has a file of its own.
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "top", type, data), Reg::ErrorFileNotFound);
    ASSERT_EQ(Write(HKEY_LOCAL_MACHINE, "Software", "machine", kSz, Bytes("m", 2)), Reg::Success);
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, "Software", "machine", type, data), Reg::Success);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, "Software", "machine", type, data), Reg::ErrorFileNotFound);
#if !defined(_WIN32)
    EXPECT_NE(ReadFile(StoreFile("HKEY_LOCAL_MACHINE")).find("\"machine\" = sz \"m\""), std::string::npos);
#endif
}

TEST_F(Calls, QueryReportsSizesAndShortBuffers)
{
    ASSERT_EQ(Write(HKEY_CURRENT_USER, "Software\\Q", "v", kSz, Bytes("hello", 6)), Reg::Success);
    HKEY key = nullptr;
    ASSERT_EQ(Reg::OpenKey(HKEY_CURRENT_USER, "Software\\Q", Reg::AccessRead, &key), Reg::Success);

    std::uint32_t type = 0, size = 0;
    EXPECT_EQ(Reg::QueryValue(key, "v", &type, nullptr, &size), Reg::Success);
    EXPECT_EQ(type, kSz);
    EXPECT_EQ(size, 6u);
    unsigned char buffer[8] = {};
    size = 5;
    EXPECT_EQ(Reg::QueryValue(key, "v", nullptr, buffer, &size), Reg::ErrorMoreData);
    EXPECT_EQ(size, 6u);
    size = sizeof buffer;
    EXPECT_EQ(Reg::QueryValue(key, "v", nullptr, buffer, &size), Reg::Success);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 6), Bytes("hello", 6));
    EXPECT_EQ(Reg::QueryValue(key, "v", nullptr, nullptr, nullptr), Reg::Success);
    EXPECT_EQ(Reg::QueryValue(key, "v", nullptr, buffer, nullptr), Reg::ErrorInvalidParameter);
    EXPECT_EQ(Reg::QueryValue(key, "missing", nullptr, nullptr, &size), Reg::ErrorFileNotFound);
    EXPECT_EQ(Reg::CloseKey(key), Reg::Success);
}

// The answer of this platform: the library's store's, Windows', or Wine's where Wine differs.
long OnThisPlatform(long posix, long windows, long wine)
{
    return !PlatformRules::kOnWindows ? posix : PlatformRules::UnderWine() ? wine : windows;
}

// What each platform refuses. The library's store keeps four types and refuses empty path parts
// and names longer than the Windows limits. Windows keeps every type (2, an expandable text,
// among them), answers a null data pointer with ERROR_NOACCESS, and takes the paths below as
// Wine does (its documentation names no answer for them). Wine lets a key opened for reading make
// sub-keys, which Windows refuses for want of the right to.
TEST_F(Calls, RefusedCalls)
{
    const long kNoAccess = 998;
    const unsigned char one[] = {1, 0, 0, 0};
    HKEY readOnly = nullptr, writeOnly = nullptr, key = nullptr;
    ASSERT_EQ(Write(HKEY_CURRENT_USER, "Software\\Rights", "v", kDword, Bytes("\1\0\0\0", 4)), Reg::Success);
    ASSERT_EQ(Reg::OpenKey(HKEY_CURRENT_USER, "Software\\Rights", Reg::AccessRead, &readOnly), Reg::Success);
    ASSERT_EQ(Reg::OpenKey(HKEY_CURRENT_USER, "Software\\Rights", Reg::AccessSetValue, &writeOnly), Reg::Success);
    std::uint32_t size = 4;
    unsigned char buffer[4];

    EXPECT_EQ(Reg::SetValue(readOnly, "v", kDword, one, 4), Reg::ErrorAccessDenied);
    EXPECT_EQ(Reg::QueryValue(writeOnly, "v", nullptr, buffer, &size), Reg::ErrorAccessDenied);
    const long created = Reg::CreateKey(readOnly, "New", Reg::AccessAll, &key, nullptr);
    EXPECT_EQ(created, OnThisPlatform(Reg::ErrorAccessDenied, Reg::ErrorAccessDenied, Reg::Success));
    if (created == Reg::Success)
    {
        EXPECT_EQ(Reg::CloseKey(key), Reg::Success);
    }
    EXPECT_EQ(Reg::SetValue(writeOnly, "v", 2, one, 4), OnThisPlatform(Reg::ErrorInvalidParameter, Reg::Success, Reg::Success));
    EXPECT_EQ(Reg::SetValue(writeOnly, "v", kBinary, nullptr, 4), OnThisPlatform(Reg::ErrorInvalidParameter, kNoAccess, kNoAccess));
    EXPECT_EQ(Reg::SetValue(writeOnly, std::string(16384, 'n').c_str(), kDword, one, 4), Reg::ErrorInvalidParameter);
    EXPECT_EQ(Reg::SetValue(writeOnly, std::string(16383, 'n').c_str(), kDword, one, 4), Reg::Success);
    EXPECT_EQ(Reg::CloseKey(readOnly), Reg::Success);
    EXPECT_EQ(Reg::CloseKey(writeOnly), Reg::Success);

    // A closed or made-up handle is refused, never followed.
    EXPECT_EQ(Reg::CloseKey(readOnly), Reg::ErrorInvalidHandle);
    EXPECT_EQ(Reg::QueryValue(readOnly, "v", nullptr, nullptr, &size), Reg::ErrorInvalidHandle);
    EXPECT_EQ(Reg::SetValue(writeOnly, "v", kDword, one, 4), Reg::ErrorInvalidHandle);
    int notAKey = 0;
    EXPECT_EQ(Reg::OpenKey(reinterpret_cast<HKEY>(&notAKey), "x", Reg::AccessRead, &key), Reg::ErrorInvalidHandle);
    EXPECT_EQ(Reg::OpenKey(HKEY_CURRENT_USER, "x", Reg::AccessRead, nullptr), Reg::ErrorInvalidParameter);

    struct Row
    {
        std::string path;
        long posix;
        long windows;
    };
    const Row paths[] = {
        {"\\Software", Reg::ErrorBadPathname, Reg::ErrorBadPathname},
        {"Software\\\\Rights", Reg::ErrorBadPathname, Reg::Success},
        {"Software\\Rights\\\\", Reg::ErrorBadPathname, Reg::Success},
        // Short enough as a whole: Wine's ANSI calls take no sub-key path beyond MAX_PATH.
        {"S\\" + std::string(256, 'k'), Reg::ErrorInvalidParameter, Reg::Success},
        {"S\\" + std::string(255, 'k'), Reg::Success, Reg::Success},
        {"Software\\Rights\\", Reg::Success, Reg::Success},
    };
    for (const Row& row : paths)
    {
        key = nullptr;
        const long expected = PlatformRules::kOnWindows ? row.windows : row.posix;
        EXPECT_EQ(Reg::CreateKey(HKEY_CURRENT_USER, row.path.c_str(), Reg::AccessAll, &key, nullptr), expected)
            << row.path;
        if (expected == Reg::Success)
        {
            EXPECT_EQ(Reg::CloseKey(key), Reg::Success);
        }
        else
        {
            EXPECT_EQ(key, nullptr);
        }
    }
    EXPECT_EQ(Reg::OpenKey(HKEY_CURRENT_USER, "Software\\Missing", Reg::AccessRead, &key), Reg::ErrorFileNotFound);
}

}  // namespace
}  // namespace RegistryTest
