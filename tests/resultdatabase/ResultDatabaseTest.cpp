/*
 * Pins the text in which the result database keeps typed values, and how that text is read back. A
 * setter expands its printf-style key with the trailing arguments, folds ASCII capitals to lower
 * case and appends the value as text. A getter expands its key without folding, picks a value by
 * index and parses the text as the type asked for, so a value stored as one type can be read as
 * another. Each test builds its own database; the locale tests also change the process locale
 * through a guard object.
 */
#include "detectionapi/resultdatabase/ResultDBException.h"
#include "detectionapi/resultdatabase/internal/ResultDatabase.h"

#include "support/PlatformRules.h"
#include "support/ProcessLocale.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using Detection::IResultDatabase;
using Detection::ResultDatabase;

namespace
{
// Runs read and returns the message of the ResultNotFoundException it throws, or "no throw".
std::string NotFoundMessage(const std::function<void()>& read)
{
    // Only the not-found exception is turned into text. Another exception type leaves the helper
    // and fails the test, so an index error cannot pass for a missing key.
    try
    {
        read();
    }
    catch (const Detection::ResultNotFoundException& e)
    {
        // The message is copied into the returned string before the exception object is destroyed.
        return e.GetErrorMsg();
    }
    return "no throw";
}

// Copies a list into a vector by its count instead of stopping at the first empty text, so a list
// of "x", "" and "y" compares as three entries.
std::vector<std::string> Entries(const DoubleZeroString& list)
{
    std::vector<std::string> entries;
    for (unsigned int i = 0; i < list.GetCount(); ++i)
        entries.emplace_back(list.Get(i));
    return entries;
}
}  // namespace

// Floats are written with 10 significant digits and doubles with 20, more than the 9 and 17 that a
// round trip needs. That is why 0.1f shows as 0.1000000015, while 1.5 gets no trailing zeros.
TEST(ResultDatabaseStore, RendersEveryTypeAsItsFixedText)
{
    const struct
    {
        std::function<void(IResultDatabase&, int)> store;  // stores under "row%d" with its row number
        const char* text;
    } cases[] = {
        {[](IResultDatabase& db, int r) { db.SetUChar("row%d", 0, r); }, "0"},
        {[](IResultDatabase& db, int r) { db.SetUChar("row%d", 200, r); }, "200"},
        {[](IResultDatabase& db, int r) { db.SetUChar("row%d", 255, r); }, "255"},
        {[](IResultDatabase& db, int r) { db.SetChar("row%d", -1, r); }, "-1"},
        {[](IResultDatabase& db, int r) { db.SetChar("row%d", -128, r); }, "-128"},
        {[](IResultDatabase& db, int r) { db.SetChar("row%d", 127, r); }, "127"},
        {[](IResultDatabase& db, int r) { db.SetUShort("row%d", 65535, r); }, "65535"},
        {[](IResultDatabase& db, int r) { db.SetShort("row%d", -32768, r); }, "-32768"},
        {[](IResultDatabase& db, int r) { db.SetULong("row%d", 300, r); }, "300"},
        {[](IResultDatabase& db, int r) { db.SetULong("row%d", 4294967295u, r); }, "4294967295"},
        {[](IResultDatabase& db, int r) { db.SetLong("row%d", std::numeric_limits<std::int32_t>::min(), r); },
         "-2147483648"},
        {[](IResultDatabase& db, int r) { db.SetUInt64("row%d", std::numeric_limits<std::uint64_t>::max(), r); },
         "18446744073709551615"},
        {[](IResultDatabase& db, int r) { db.SetInt64("row%d", std::numeric_limits<std::int64_t>::min(), r); },
         "-9223372036854775808"},
        {[](IResultDatabase& db, int r) { db.SetFloat("row%d", 0.1f, r); }, "0.1000000015"},
        {[](IResultDatabase& db, int r) { db.SetFloat("row%d", 1.5f, r); }, "1.5"},
        {[](IResultDatabase& db, int r) { db.SetFloat("row%d", -3.4028235e38f, r); }, "-3.402823466e+38"},
        {[](IResultDatabase& db, int r) { db.SetDouble("row%d", 0.1, r); }, "0.10000000000000000555"},
        {[](IResultDatabase& db, int r) { db.SetDouble("row%d", -std::numeric_limits<double>::max(), r); },
         "-1.7976931348623157081e+308"},
        {[](IResultDatabase& db, int r) { db.SetDouble("row%d", -2.2250738585072014e-308, r); },
         "-2.2250738585072013831e-308"},
        {[](IResultDatabase& db, int r) { db.SetBool("row%d", true, r); }, "true"},
        {[](IResultDatabase& db, int r) { db.SetBool("row%d", false, r); }, "false"},
        {[](IResultDatabase& db, int r) { db.SetString("row%d", "as given: 5% %d", r); }, "as given: 5% %d"},
        {[](IResultDatabase& db, int r) { db.SetString("row%d", "", r); }, ""},
    };
    // One database serves all the cases, so each needs a row number of its own: a second value
    // under the same key would be appended and the count would no longer be 1.
    ResultDatabase db;
    int row = 0;
    for (const auto& c : cases)
    {
        c.store(db, row);
        EXPECT_EQ(db.GetCount("row%d", row), 1u) << "row " << row;
        // In reads of one value the index stands between the format and its arguments: here 0 is
        // the index and row fills the %d. GetCount takes no index, so its arguments follow the
        // format directly.
        EXPECT_EQ(db.GetString("row%d", 0, row), c.text) << "row " << row;
        ++row;
    }
}

// Stores each text as a string and reads it through all eight integer readers, so the expected
// values depend on the parsing alone and not on a typed setter.
TEST(ResultDatabaseRead, ParsesAnyTextWithTheReadersScanRules)
{
    // Unsigned readers take decimal digits; signed readers also take 0x hex and leading-0 octal.
    // A number too wide for the reader keeps its low bits; no leading number reads as 0.
    const struct
    {
        const char* text;
        std::uint8_t u8;
        std::int8_t i8;
        std::uint16_t u16;
        std::int16_t i16;
        std::uint32_t u32;
        std::int32_t i32;
        std::uint64_t u64;
        std::int64_t i64;
    } cases[] = {
        {"300", 44, 44, 300, 300, 300, 300, 300, 300},
        {"200", 200, -56, 200, 200, 200, 200, 200, 200},
        {"-1", 255, -1, 65535, -1, 4294967295u, -1, 18446744073709551615u, -1},
        {"1.5", 1, 1, 1, 1, 1, 1, 1, 1},
        {"  42xyz", 42, 42, 42, 42, 42, 42, 42, 42},
        {"+7", 7, 7, 7, 7, 7, 7, 7, 7},
        {"70000", 112, 112, 4464, 4464, 70000, 70000, 70000, 70000},
        {"4294967296", 0, 0, 0, 0, 0, 0, 4294967296u, 4294967296},
        {"18446744073709551617", 1, 1, 1, 1, 1, 1, 1, 1},
        {"0x1F", 0, 31, 0, 31, 0, 31, 0, 31},
        {"010", 10, 8, 10, 8, 10, 8, 10, 8},
        {"0xg", 0, 0, 0, 0, 0, 0, 0, 0},
        {"abc", 0, 0, 0, 0, 0, 0, 0, 0},
        {"", 0, 0, 0, 0, 0, 0, 0, 0},
        {"-", 0, 0, 0, 0, 0, 0, 0, 0},
        {"true", 0, 0, 0, 0, 0, 0, 0, 0},
    };
    // Worked rows: "300" read as 8 bits is 300 - 256 = 44, and "200" as a signed byte is 200 - 256
    // = -56. "70000" keeps 70000 - 65536 = 4464 in 16 bits and 112 in 8. "18446744073709551617" is
    // 2^64 + 1 and wraps to 1 instead of stopping at the maximum. For "0x1F" an unsigned reader
    // stops at the x and gets 0, where a signed one gets 31.
    for (const auto& c : cases)
    {
        ResultDatabase db;
        db.SetString("v", c.text);
        // Reading through a const reference to the interface also makes the test fail to compile
        // if a getter stops being const or leaves the interface.
        const IResultDatabase& reader = db;
        EXPECT_EQ(reader.GetUChar("v", 0), c.u8) << c.text;
        EXPECT_EQ(reader.GetChar("v", 0), c.i8) << c.text;
        EXPECT_EQ(reader.GetUShort("v", 0), c.u16) << c.text;
        EXPECT_EQ(reader.GetShort("v", 0), c.i16) << c.text;
        EXPECT_EQ(reader.GetULong("v", 0), c.u32) << c.text;
        EXPECT_EQ(reader.GetLong("v", 0), c.i32) << c.text;
        EXPECT_EQ(reader.GetUInt64("v", 0), c.u64) << c.text;
        EXPECT_EQ(reader.GetInt64("v", 0), c.i64) << c.text;
    }
}

// A leading number is enough and what follows it is ignored, with either a point or a comma as the
// decimal mark. Overflow gives infinity for the type being read, so "1e300" is infinite as a float
// but finite as a double. Hex floats count too: "0x1.8p1" is 1.5 * 2 = 3.
TEST(ResultDatabaseRead, ParsesFloatsAndBooleans)
{
    const struct
    {
        const char* text;
        float f;
        double d;
        bool b;
    } cases[] = {
        {"1.5", 1.5f, 1.5, false},
        {"0.1000000015", 0.1f, 0.1000000015, false},
        {"0.10000000000000000555", 0.1f, 0.1, false},
        {"-2e3 trailing", -2000.0f, -2000.0, false},
        {"abc", 0.0f, 0.0, false},
        {"", 0.0f, 0.0, false},
        {"true", 0.0f, 0.0, true},
        {"TRUE", 0.0f, 0.0, false},
        {"true ", 0.0f, 0.0, false},
        {"True", 0.0f, 0.0, false},
        {"1", 1.0f, 1.0, false},
        {" +2.5", 2.5f, 2.5, false},
        {"2,5", 2.5f, 2.5, false},  // written under a decimal-comma locale before numbers were fixed
        {"-0,125e1;", -1.25f, -1.25, false},
        {"1,", 1.0f, 1.0, false},
        {"1e999", std::numeric_limits<float>::infinity(), std::numeric_limits<double>::infinity(), false},
        {"-1e-999", -0.0f, -0.0, false},
        {"1e300", std::numeric_limits<float>::infinity(), 1e300, false},
        {"0x1.8p1", 3.0f, 3.0, false},
        {"-inf", -std::numeric_limits<float>::infinity(), -std::numeric_limits<double>::infinity(), false},
        {"+-1", 0.0f, 0.0, false},
    };
    for (const auto& c : cases)
    {
        ResultDatabase db;
        db.SetString("v", c.text);
        // The comparison is exact, but -0.0 equals 0.0, so the "-1e-999" row checks that the value
        // underflows to zero and not its sign.
        EXPECT_EQ(db.GetFloat("v", 0), c.f) << c.text;
        EXPECT_EQ(db.GetDouble("v", 0), c.d) << c.text;
        // Only the exact text "true" reads as true; other capitals, a trailing space or "1" give
        // false.
        EXPECT_EQ(db.GetBool("v", 0), c.b) << c.text;
    }
}

TEST(ResultDatabaseLocale, NumbersDoNotFollowTheHostsLocale)
{
    // A host that takes the user's locale must not store 2.5 as "2,5" (a reader in the C locale
    // would get 2), nor read "0.75" as 0.
    ResultDatabase db;
    {
        // The inner block bounds the guard's lifetime: the stores and the reads of "0.75" happen
        // while it exists, the last checks after it is gone.
        const ProcessLocale german(kGerman);
        ASSERT_TRUE(german.Active()) << "no German locale to be had";
        // The std::string makes this a comparison of text, not of two pointers. Without a comma in
        // force the checks below would pass for any implementation.
        ASSERT_EQ(std::localeconv()->decimal_point, std::string(",")) << "the fixture shows nothing";
        db.SetFloat("f", 2.5f);
        db.SetDouble("d", 0.1);
        db.SetString("s", "0.75");
        EXPECT_EQ(db.GetFloat("s", 0), 0.75f);
        EXPECT_EQ(db.GetDouble("s", 0), 0.75);
    }
    EXPECT_EQ(db.Output(), "d\t0.10000000000000000555\nf\t2.5\ns\t0.75\n");
    EXPECT_EQ(db.GetFloat("f", 0), 2.5f);
}

TEST(ResultDatabaseLocale, KeysFoldTheSameUnderATurkishLocale)
{
    // The Turkish locale lowers I to a dotless i (or leaves it), so a key folded by the locale's
    // rule would not be found under the lower-case name its reader uses.
    ResultDatabase db;
    const ProcessLocale turkish(kTurkish);
    ASSERT_TRUE(turkish.Active()) << "no Turkish locale to be had";
    if (PlatformRules::kOnWindows && std::tolower('I') == 'i')
        GTEST_SKIP() << "this system's Turkish locale lowers I to i";
    ASSERT_NE(std::tolower('I'), 'i') << "the fixture shows nothing";
    db.SetString("DEVICE_ID_I%d", "x", 1);
    EXPECT_EQ(db.GetString("device_id_i1", 0), "x");
    EXPECT_EQ(db.Output(), "device_id_i1\tx\n");
}

// Uses the ends of the integer ranges, where a lost digit or a wrong sign would show, and
// floating-point values that must return bit for bit from their decimal text.
TEST(ResultDatabaseRead, TypedValuesComeBackUnchanged)
{
    ResultDatabase db;
    db.SetUChar("u8", 255);
    db.SetChar("i8", -128);
    db.SetUShort("u16", 65535);
    db.SetShort("i16", -32768);
    db.SetULong("u32", 4294967295u);
    db.SetLong("i32", std::numeric_limits<std::int32_t>::min());
    db.SetUInt64("u64", std::numeric_limits<std::uint64_t>::max());
    db.SetInt64("i64", std::numeric_limits<std::int64_t>::min());
    db.SetFloat("f", 3.14159274f);
    db.SetDouble("d", 2.718281828459045);
    // The smallest positive double: a parser that treated subnormal numbers as underflow would
    // return 0 here.
    db.SetDouble("tiny", std::numeric_limits<double>::denorm_min());
    db.SetBool("b", true);

    EXPECT_EQ(db.GetUChar("u8", 0), 255);
    EXPECT_EQ(db.GetChar("i8", 0), -128);
    EXPECT_EQ(db.GetUShort("u16", 0), 65535);
    EXPECT_EQ(db.GetShort("i16", 0), -32768);
    EXPECT_EQ(db.GetULong("u32", 0), 4294967295u);
    EXPECT_EQ(db.GetLong("i32", 0), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(db.GetUInt64("u64", 0), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(db.GetInt64("i64", 0), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(db.GetFloat("f", 0), 3.14159274f);
    EXPECT_EQ(db.GetDouble("d", 0), 2.718281828459045);
    EXPECT_EQ(db.GetDouble("tiny", 0), std::numeric_limits<double>::denorm_min());
    EXPECT_TRUE(db.GetBool("b", 0));
    // Any reader reads any value: the text is simply parsed again.
    EXPECT_EQ(db.GetULong("f", 0), 3u);
    EXPECT_EQ(db.GetString("b", 0), "true");
}

TEST(ResultDatabaseValues, AccumulateUnderOneKeyInStoredOrder)
{
    ResultDatabase db;
    // Setters take the value right after the format, then the arguments: 256 is stored and 0 fills
    // the %d. The second call adds to the key and does not replace the first value.
    db.SetULong("gpu%d.memory", 256, 0);
    db.SetULong("gpu%d.memory", 512, 0);

    EXPECT_EQ(db.GetCount("gpu0.memory"), 2u);
    EXPECT_EQ(db.GetULong("gpu%d.memory", 0, 0), 256u);
    EXPECT_EQ(db.GetULong("gpu%d.memory", 1, 0), 512u);
    EXPECT_EQ(Entries(db.GetStringList("gpu%d.memory", 0)), (std::vector<std::string>{"256", "512"}));
    try
    {
        // With two values the valid indexes are 0 and 1, so 2 is the first one out of range. The
        // key exists, which makes this an index error and not a missing result.
        db.GetULong("gpu0.memory", 2);
        ADD_FAILURE() << "index 2 of two values must throw";
    }
    catch (const Detection::ResultIndexOutOfBoundException& e)
    {
        EXPECT_STREQ(e.GetErrorMsg(), "Index out of bound: 2");
    }
    EXPECT_EQ(db.Output(), "gpu0.memory\t256\ngpu0.memory\t512\n");
}

TEST(ResultDatabaseValues, EmptyTextsAreValuesAndListsKeepThemAll)
{
    ResultDatabase db;
    db.SetString("empty", "");
    // An empty text still counts as a stored value, unlike an absent key, whose count is 0.
    EXPECT_EQ(db.GetCount("empty"), 1u);
    EXPECT_EQ(db.GetString("empty", 0), "");
    EXPECT_FALSE(db.GetBool("empty", 0));

    db.SetString("k", "x");
    db.SetString("k", "");
    db.SetString("k", "y");
    EXPECT_EQ(db.GetCount("k"), 3u);
    EXPECT_EQ(db.GetString("k", 2), "y");
    EXPECT_EQ(Entries(db.GetStringList("k")), (std::vector<std::string>{"x", "", "y"}));
}

TEST(ResultDatabaseKeys, TrailingArgumentsNameDistinctKeys)
{
    ResultDatabase db;
    // Device 1, for example, stores 10 under "adapter1.clock", so a swapped value and argument
    // would show up in the listing.
    for (int device = 0; device < 3; ++device)
        db.SetLong("adapter%d.%s", device * 10, device, "clock");
    EXPECT_EQ(db.GetCount("adapter%d.%s", 0, "clock"), 1u);
    EXPECT_EQ(db.GetLong("adapter%d.%s", 0, 2, "clock"), 20);
    // A key written out in full reaches the same entry as the format that expands to it.
    EXPECT_EQ(db.GetLong("adapter1.clock", 0), 10);
    EXPECT_EQ(db.Output(), "adapter0.clock\t0\nadapter1.clock\t10\nadapter2.clock\t20\n");
}

TEST(ResultDatabaseKeys, StoredKeysAreFoldedAndReadsAreExact)
{
    ResultDatabase db;
    // Folding applies to the expanded key, so the capital in the argument "Video" is lowered along
    // with those in the format.
    db.SetULong("GPU%d.%sMemory", 64, 0, "Video");
    // The bytes C3 89 are a capital E with an acute accent in UTF-8. They stay as they are while
    // the C in front of them is lowered.
    db.SetString("Caf\xC3\x89", "bytes above 127 keep their case");

    EXPECT_EQ(db.Output(), "caf\xC3\x89\tbytes above 127 keep their case\ngpu0.videomemory\t64\n");
    EXPECT_EQ(db.GetULong("gpu%d.%smemory", 0, 0, "video"), 64u);
    EXPECT_EQ(db.GetCount("GPU0.VideoMemory"), 0u);

    const std::function<void()> capitalReads[] = {
        [&] { db.GetULong("GPU%d.%sMemory", 0, 0, "Video"); },
        [&] { db.GetString("GPU0.VideoMemory", 0); },
        [&] { db.GetStringList("GPU%d.VideoMemory", 0); },
    };
    // The message gives the key as the reader spelt it, capitals included, not the folded form
    // that is stored.
    for (const auto& read : capitalReads)
        EXPECT_EQ(NotFoundMessage(read), "Result not found : GPU0.VideoMemory");
}

TEST(ResultDatabaseKeys, EveryReadOfAnAbsentKeyThrowsWithTheExpandedKey)
{
    ResultDatabase db;
    db.SetULong("present", 1);
    const IResultDatabase& reader = db;
    // In these calls 0 is the index and 7 fills the %d. GetStringList has no index, so its 7 comes
    // directly after the format.
    const std::function<void()> reads[] = {
        [&] { reader.GetUChar("absent%d", 0, 7); },   [&] { reader.GetChar("absent%d", 0, 7); },
        [&] { reader.GetUShort("absent%d", 0, 7); },  [&] { reader.GetShort("absent%d", 0, 7); },
        [&] { reader.GetULong("absent%d", 0, 7); },   [&] { reader.GetLong("absent%d", 0, 7); },
        [&] { reader.GetUInt64("absent%d", 0, 7); },  [&] { reader.GetInt64("absent%d", 0, 7); },
        [&] { reader.GetFloat("absent%d", 0, 7); },   [&] { reader.GetDouble("absent%d", 0, 7); },
        [&] { reader.GetBool("absent%d", 0, 7); },    [&] { reader.GetString("absent%d", 0, 7); },
        [&] { reader.GetStringList("absent%d", 7); },
    };
    for (const auto& read : reads)
        EXPECT_EQ(NotFoundMessage(read), "Result not found : absent7");
    // Counting is the way to test for a key without an exception: an absent key counts 0.
    EXPECT_EQ(reader.GetCount("absent%d", 7), 0u);

    // Both are result database errors, caught as a group.
    EXPECT_THROW(reader.GetULong("absent", 0), Detection::ResultDBException);
    EXPECT_THROW(reader.GetULong("present", 1), Detection::ResultDBException);
}

TEST(ResultDatabaseKeys, ClearForgetsEveryKey)
{
    ResultDatabase db;
    db.SetString("a", "1");
    db.SetString("b", "2");
    db.Clear();
    EXPECT_EQ(db.GetCount("a"), 0u);
    EXPECT_EQ(NotFoundMessage([&] { db.GetString("a", 0); }), "Result not found : a");
    EXPECT_EQ(db.Output(), "");

    // Storing under a cleared key starts again from index 0, with nothing left of the earlier
    // value.
    db.SetString("a", "again");
    EXPECT_EQ(db.GetCount("a"), 1u);
    EXPECT_EQ(db.GetString("a", 0), "again");
}

TEST(ResultDatabaseKeys, ExpansionLimitsFollowTheFormatLength)
{
    // The format "%s" has 2 characters: a key for one value must expand to fewer than 2 + 512,
    // a key for a whole list or a count to fewer than 2 + 256.
    const std::string longest(513, 'k');
    // 514 is not below 2 + 512, so this key is one character too long to store, while 513 just
    // fits. In the same way 257 is below 2 + 256 and 258 is not.
    const std::string overlong(514, 'k');
    const std::string longestList(257, 'k');
    const std::string overlongList(258, 'k');

    ResultDatabase db;
    db.SetString("%s", "kept", longest.c_str());
    // Nothing is thrown when the key is too long; the value is left out, as the listing below
    // shows.
    db.SetString("%s", "dropped", overlong.c_str());
    db.SetString("%s", "list", longestList.c_str());
    // 258 characters fit the limit for storing but not the one for lists and counts, so this value
    // appears in the listing and yet cannot be counted or fetched as a list.
    db.SetString("%s", "too long to list", overlongList.c_str());
    // The keys differ only in length, and a key sorts before a longer one that begins with it:
    // 257, 258, then 513 characters.
    EXPECT_EQ(db.Output(), longestList + "\tlist\n" + overlongList + "\ttoo long to list\n" + longest + "\tkept\n");

    // Reading one value: an over-long key reads as an empty text, without an exception.
    EXPECT_EQ(db.GetString("%s", 0, longest.c_str()), "kept");
    EXPECT_EQ(db.GetString("%s", 0, overlong.c_str()), "");
    EXPECT_FALSE(db.GetBool("%s", 0, overlong.c_str()));
    EXPECT_EQ(db.GetULong("%s", 0, overlong.c_str()), 0u);
    // The limit grows with the format: the same 514 characters fit under a 3-character format.
    db.SetString("k%s", "longer format", std::string(513, 'k').c_str());
    // The key is "k" plus 513 characters, 514 in all, which is below 3 + 512 = 515.
    EXPECT_EQ(db.GetString("k%s", 0, std::string(513, 'k').c_str()), "longer format");

    // Lists and counts: an over-long key is absent, never cut to a shorter key that exists.
    EXPECT_EQ(db.GetCount("%s", longestList.c_str()), 1u);
    EXPECT_EQ(Entries(db.GetStringList("%s", longestList.c_str())), std::vector<std::string>{"list"});
    // Cut to 257 characters this key would equal longestList, which holds one value, so a count of
    // 0 shows that it was not cut.
    EXPECT_EQ(db.GetCount("%s", overlongList.c_str()), 0u);
    EXPECT_EQ(NotFoundMessage([&] { db.GetStringList("%s", overlongList.c_str()); }),
              "Result not found : " + overlongList);
    // Adds a 255-character key, so that a 600-character key cut to either 255 or 257 characters
    // would find a value and the count below would not be 0.
    db.SetString("%s", "cut", longestList.substr(0, 255).c_str());
    EXPECT_EQ(db.GetCount("%s", std::string(600, 'k').c_str()), 0u);
}

TEST(ResultDatabaseKeys, ListingOrdersKeysByteWise)
{
    ResultDatabase db;
    EXPECT_EQ(db.Output(), "");
    // Stored out of order on purpose, so the sorted listing cannot come from insertion order. "a"
    // precedes "a1" because a prefix sorts first.
    db.SetString("b", "3");
    db.SetString("a1", "2");
    db.SetString("a", "1");
    db.SetString("_", "0");  // 0x5F, below every lower-case letter
    EXPECT_EQ(db.Output(), "_\t0\na\t1\na1\t2\nb\t3\n");
}
