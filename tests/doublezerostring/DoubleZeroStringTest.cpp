/*
 * Tests a list of texts kept in one buffer, where each text ends in a NUL and one more NUL closes
 * the list. Make builds a list, Raw shows its bytes, and Entries reads it back while checking that
 * count, offsets and size agree. The cases cover the layout, growth by doubling from 256 bytes,
 * lookup, copying, emptying, and adding texts that lie in the list's own buffer. An empty entry
 * looks like the end of the list to a reader of the raw buffer, so several cases place one in the
 * middle.
 */
#include "detectionapi/parameters/DoubleZeroString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Texts = std::vector<std::string>;

// The whole double-NUL buffer, closing NUL included.
std::string Raw(const DoubleZeroString& list)
{
    // The length is passed because the bytes contain NULs, and a conversion from the pointer alone
    // would stop at the first.
    return std::string(static_cast<const char*>(list), list.Size());
}

DoubleZeroString Make(const Texts& texts)
{
    DoubleZeroString list;
    for (const std::string& text : texts)
        list.Add(text.c_str());
    return list;
}

// Every entry read back through Get and Length, checked against the layout invariants.
Texts Entries(const DoubleZeroString& list)
{
    Texts entries;
    const char* buffer = list;
    unsigned int position = 0;
    for (unsigned int i = 0; i < list.GetCount(); ++i)
    {
        const char* entry = list.Get(i);
        // Compares the two pointers by address, not by text, so an equal text stored elsewhere
        // would fail.
        EXPECT_EQ(entry, buffer + position) << "entry " << i << " starts right after the previous one";
        EXPECT_EQ(list.Length(i), std::string(entry).size()) << "entry " << i;
        entries.emplace_back(entry, list.Length(i));
        // For "a" and "bc" the position goes 0, 2, 5, and the size must then be 6.
        position += list.Length(i) + 1;
    }
    EXPECT_EQ(list.Size(), position + 1) << "used length plus the closing NUL";
    // The first index past the end is answered with null and length 0.
    EXPECT_EQ(list.Get(list.GetCount()), nullptr);
    EXPECT_EQ(list.Length(list.GetCount()), 0u);
    return entries;
}

void ExpectEmptyList(const DoubleZeroString& list)
{
    EXPECT_EQ(list.GetCount(), 0u);
    // The size counts only the closing NUL, yet the buffer must hold two, checked below, so that a
    // double-NUL reader finds a complete end mark.
    EXPECT_EQ(list.Size(), 1u);
    EXPECT_EQ(list.Get(0), nullptr);
    EXPECT_EQ(list.Length(0), 0u);
    EXPECT_EQ(list.Find(""), -1);
    EXPECT_EQ(list.Find("a"), -1);
    const char* buffer = list;
    // Stops this helper before the null pointer is read; the calling test still goes on.
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], '\0');
}
}  // namespace

TEST(DoubleZeroString, NewListIsAnEmptyDoubleNulList)
{
    const DoubleZeroString list;
    ExpectEmptyList(list);
}

TEST(DoubleZeroString, AddLaysEntriesOutInTheDoubleNulLayout)
{
    // The raw texts need explicit lengths because of their inner NULs. A list holding one empty
    // text has the bytes of an empty list, but its size is 2 instead of 1 and its count is 1
    // instead of 0.
    const struct
    {
        Texts added;
        std::string raw;
    } cases[] = {
        {{"abc"}, std::string("abc\0\0", 5)},
        {{"a", "bc"}, std::string("a\0bc\0\0", 6)},
        {{""}, std::string("\0\0", 2)},
        {{"", "x"}, std::string("\0x\0\0", 4)},
        {{"x", "", "y"}, std::string("x\0\0y\0\0", 6)},
        {{"same", "same"}, std::string("same\0same\0\0", 11)},
    };
    for (const auto& c : cases)
    {
        const DoubleZeroString list = Make(c.added);
        EXPECT_EQ(Raw(list), c.raw);
        EXPECT_EQ(list.GetCount(), c.added.size());
        EXPECT_EQ(Entries(list), c.added);
    }
}

TEST(DoubleZeroString, AddDoubleZeroCopiesUpToTheFirstEmptyText)
{
    const struct
    {
        const char* what;
        Texts before;
        std::string source;
        Texts expected;
    } cases[] = {
        {"two entries", {}, std::string("a\0bc\0\0", 6), {"a", "bc"}},
        {"appended after existing", {"z"}, std::string("a\0bc\0\0", 6), {"z", "a", "bc"}},
        {"empty list", {"z"}, std::string("\0\0", 2), {"z"}},
        {"stops at an empty entry", {}, std::string("a\0\0b\0\0", 6), {"a"}},
    };
    for (const auto& c : cases)
    {
        DoubleZeroString list = Make(c.before);
        // The pointer leads to the whole source with its inner NULs, but carries no length: the
        // end has to be found from the first empty text.
        list.AddDoubleZero(c.source.c_str());
        EXPECT_EQ(Entries(list), c.expected) << c.what;
    }
}

TEST(DoubleZeroString, BufferDoublesWhenTheNextTextReachesTheCapacity)
{
    // Entries of 9 characters take 10 bytes each: 25 of them use 250 bytes of the first 256.
    DoubleZeroString list;
    Texts expected;
    for (int i = 0; i < 25; ++i)
    {
        // Counting from 100 to 124 keeps the number at three digits, and so each entry at 9
        // characters.
        expected.push_back("entry-" + std::to_string(100 + i));
        list.Add(expected.back().c_str());
    }
    ASSERT_EQ(list.Size(), 251u);
    const char* first = list;

    // Each row: the text added next, and whether that must move the buffer. The capacity must
    // exceed used length + text + its NUL: 256 is reached at 250 + 5 + 1, 512 at 511 + 0 + 1.
    const struct
    {
        std::string text;
        bool moves;
    } steps[] = {
        {"abcd", false},                 // 250 -> 255: required 255 < 256
        {"", true},                      // 255 -> 256: required 256, doubles to 512
        {std::string(254, 'q'), false},  // 256 -> 511: required 511 < 512
        {"", true},                      // 511 -> 512: required 512, doubles to 1024
        {std::string(2000, 'w'), true},  // required 2513: two doublings, 4096
        {std::string(1581, 'e'), false}, // 2513 -> 4095: required 4095 < 4096
    };
    for (const auto& step : steps)
    {
        // This pointer may dangle after the Add, so it is only compared and never read.
        const char* before = list;
        list.Add(step.text.c_str());
        expected.push_back(step.text);
        const char* after = list;
        EXPECT_EQ(before != after, step.moves) << "adding " << step.text.size() << " characters at size " << list.Size();
    }
    EXPECT_NE(static_cast<const char*>(list), first);
    EXPECT_EQ(Entries(list), expected);
}

TEST(DoubleZeroString, FindIsCaseSensitiveAndReturnsTheFirstMatch)
{
    // "abc" stands at 1 and 3 and must be found at 1. The searches for "a" and "abcd" fail because
    // whole entries are compared, not prefixes.
    const DoubleZeroString list = Make({"Abc", "abc", "", "abc", "ab"});
    const struct
    {
        const char* text;
        int index;
    } cases[] = {{"abc", 1}, {"Abc", 0}, {"ABC", -1}, {"ab", 4}, {"a", -1}, {"", 2}, {"abcd", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(list.Find(c.text), c.index) << c.text;
}

TEST(DoubleZeroString, EmptyEntryEndsTheBufferButCopiesKeepEveryEntry)
{
    const DoubleZeroString list = Make({"x", "", "y"});
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_STREQ(list.Get(1), "");

    // Read as a raw double-NUL list, the buffer ends at the empty entry.
    DoubleZeroString fromBuffer;
    fromBuffer.AddDoubleZero(list);
    EXPECT_EQ(Entries(fromBuffer), Texts({"x"}));

    // A copy is made from the entries, so nothing after the empty one is lost.
    const DoubleZeroString copied(list);
    // Starts with other entries to show that assignment replaces them instead of adding to them.
    DoubleZeroString assigned = Make({"old", "entries"});
    assigned = list;
    for (const DoubleZeroString* copy : {&copied, static_cast<const DoubleZeroString*>(&assigned)})
    {
        EXPECT_EQ(Entries(*copy), Texts({"x", "", "y"}));
        EXPECT_EQ(Raw(*copy), Raw(list));
    }
}

TEST(DoubleZeroString, CopiesOwnTheirBuffer)
{
    // The 100 entries take 10 * 8 + 90 * 9 = 890 bytes, so the copies must also handle a buffer
    // grown past the first 256.
    Texts many;
    for (int i = 0; i < 100; ++i)
        many.push_back("value " + std::to_string(i));
    DoubleZeroString source = Make(many);
    const DoubleZeroString copied(source);
    DoubleZeroString assigned;
    assigned = source;

    EXPECT_NE(static_cast<const char*>(copied), static_cast<const char*>(source));
    EXPECT_NE(static_cast<const char*>(assigned), static_cast<const char*>(source));
    // Changes and then empties the source after copying; a shared buffer would show in the entries
    // compared below.
    source.Add("only in the source");
    source.Empty();
    EXPECT_EQ(Entries(copied), many);
    EXPECT_EQ(Entries(assigned), many);
}

TEST(DoubleZeroString, CopiesOfAnEmptyListAreEmptyDoubleNulLists)
{
    const DoubleZeroString empty;
    // The 300 characters force the buffer to grow before it is emptied, so the copy is also tried
    // from a list that was once larger.
    DoubleZeroString emptied = Make({std::string(300, 'x')});
    emptied.Empty();
    DoubleZeroString assigned = Make({"old"});
    assigned = empty;
    for (const DoubleZeroString* source : {&empty, static_cast<const DoubleZeroString*>(&emptied)})
    {
        const DoubleZeroString copied(*source);
        ExpectEmptyList(copied);
    }
    ExpectEmptyList(assigned);
}

TEST(DoubleZeroString, SelfAssignmentKeepsEveryEntry)
{
    DoubleZeroString list = Make({"a", "", "c"});
    // The reference avoids the compiler's warning about a plain self-assignment. An assignment
    // that emptied its target before reading the source would lose everything here.
    DoubleZeroString& same = list;
    list = same;
    EXPECT_EQ(Entries(list), Texts({"a", "", "c"}));
}

TEST(DoubleZeroString, EmptyReturnsToANewList)
{
    // These entries use 301 + 2 + 701 = 1004 bytes, which grows the buffer to 1024.
    DoubleZeroString list = Make({std::string(300, 'a'), "b", std::string(700, 'c')});
    list.Empty();
    ExpectEmptyList(list);

    list.Add("abc");
    EXPECT_EQ(Raw(list), std::string("abc\0\0", 5));
    EXPECT_EQ(Entries(list), Texts({"abc"}));

    // Back at 256 bytes: the buffer moves again exactly where a new list's would.
    list.Empty();
    // Uses 255 bytes, which still fits. The empty text then requires 256 and must move the buffer;
    // had it stayed at 1024 bytes, nothing would move.
    list.Add(std::string(254, 'x').c_str());
    const char* before = list;
    list.Add("");
    EXPECT_NE(static_cast<const char*>(list), before);
}

TEST(DoubleZeroString, AddAcceptsTextsFromItsOwnBuffer)
{
    DoubleZeroString list = Make({std::string(200, 'a'), "tail"});
    // The 200-character entry no longer fits the 256-byte buffer: it is copied while moving.
    list.Add(list.Get(0));
    // Now the text fits: 407 bytes are used and 5 more make 412, below 512, so this copy happens
    // within one buffer.
    list.Add(list.Get(1));
    list.Add(static_cast<const char*>(list) + list.Size() - 1);  // the closing NUL: an empty text
    EXPECT_EQ(Entries(list), Texts({std::string(200, 'a'), "tail", std::string(200, 'a'), "tail", ""}));

    DoubleZeroString doubled = Make({"one", "two", std::string(150, 't')});
    // The list uses 159 bytes and needs 318, so the buffer moves while it is also the source. The
    // first added entry takes the place of the source's closing NUL, so the copying must not rely
    // on meeting that NUL later.
    doubled.AddDoubleZero(doubled);
    EXPECT_EQ(Entries(doubled), Texts({"one", "two", std::string(150, 't'), "one", "two", std::string(150, 't')}));
}
