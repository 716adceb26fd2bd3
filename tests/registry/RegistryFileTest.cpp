// The store files: their text, where they live, who may read them, and what the store does with
// names that look like paths, with links in place of its file and with a damaged file.

#include "RegistryTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

namespace RegistryTest
{
namespace
{

using StoreFiles = StoreTest;

const std::uint32_t kSz = Reg::TypeSz, kDword = Reg::TypeDword, kMultiSz = Reg::TypeMultiSz, kBinary = Reg::TypeBinary;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The rows go in through one key and the file is read once after the close, so each expected line
// is searched for in the same finished text.
TEST_F(StoreFiles, ValuesAreWrittenInTheirReadableForm)
{
    struct Row
    {
        const char* name;
        std::uint32_t type;
        std::string data;
        const char* line;
    };
    // Sizes count the closing NUL: "640" is 4 bytes, and the string lists end in two NULs, so
    // "fast" and "exact" take 5 + 6 + 1 = 12. Data that fits its type gets the readable form.
    // "NoNul", the two-byte "Short" and "Gap", with an empty string inside its list, fall back to
    // hex so that the exact bytes survive. In text, a percent sign, a quote and control characters
    // are escaped, as is the stray byte ff, while the valid UTF-8 pair c3 a4 stays. The newline
    // ending "None" and "Nothing" proves that nothing follows on the line.
    const Row rows[] = {
        {"Width", kSz, Bytes("640", 4), "\"Width\" = sz \"640\""},
        {"Empty", kSz, Bytes("", 1), "\"Empty\" = sz \"\""},
        {"Quoted", kSz, Bytes("50% \"off\"\n", 11), "\"Quoted\" = sz \"50%25 %22off%22%0a\""},
        {"Umlaut", kSz, Bytes("\xc3\xa4\xff", 4), "\"Umlaut\" = sz \"\xc3\xa4%ff\""},
        {"NoNul", kSz, Bytes("ab", 2), "\"NoNul\" = sz hex 61 62"},
        {"Mode", kDword, Bytes("\x01\0\0\0", 4), "\"Mode\" = dword 1"},
        {"Short", kDword, Bytes("\x01\0", 2), "\"Short\" = dword hex 01 00"},
        {"Modes", kMultiSz, Bytes("fast\0exact\0", 12), "\"Modes\" = multi_sz \"fast\" \"exact\""},
        {"None", kMultiSz, Bytes("", 1), "\"None\" = multi_sz\n"},
        {"Gap", kMultiSz, Bytes("a\0\0b\0", 6), "\"Gap\" = multi_sz hex 61 00 00 62 00 00"},
        {"Key", kBinary, Bytes("\x00\xff\x7f", 3), "\"Key\" = binary hex 00 ff 7f"},
        {"Nothing", kBinary, std::string(), "\"Nothing\" = binary hex\n"},
        {"odd \"name\"\t%", kSz, Bytes("", 1), "\"odd %22name%22%09%25\" = sz \"\""},
    };
    HKEY key = nullptr;
    ASSERT_EQ(Reg::CreateKey(HKEY_CURRENT_USER, "Software\\Example", Reg::AccessAll, &key, nullptr), Reg::Success);
    for (const Row& row : rows)
        ASSERT_EQ(Reg::SetValue(key, row.name, row.type, reinterpret_cast<const unsigned char*>(row.data.data()),
                                static_cast<std::uint32_t>(row.data.size())),
                  Reg::Success);
    // Values reach the file when the key is closed, so this has to come before the text is read.
    ASSERT_EQ(Reg::CloseKey(key), Reg::Success);

    const std::string text = ReadFile(StoreFile());
    // Searching backwards from position 0 can match at the start and nowhere else, which makes
    // this a prefix test.
    EXPECT_EQ(text.rfind("# detectionapi registry store: HKEY_CURRENT_USER\n", 0), 0u) << text;
    // "Width" was set first and stands directly under the key's line, although "Empty" would come
    // before it in alphabetical order.
    EXPECT_TRUE(Contains(text, "\n[Software\\Example]\n\"Width\"")) << text;
    EXPECT_FALSE(Contains(text, "[Software]")) << "a key holding only keys is implied\n" << text;
    for (const Row& row : rows)
        EXPECT_TRUE(Contains(text, row.line)) << row.line << "\n" << text;
}

TEST_F(StoreFiles, AFileWrittenByHandIsRead)
{
    // Covers what an editor or a person may leave behind: blank and comment lines, CRLF endings,
    // loose spacing, hex in either case with or without gaps, and a last line with no newline.
    // "[]" is the root key itself. The viewer key appears twice in different case, and both blocks
    // belong to one key.
    WriteFile(StoreFile(), "# settings\n"
                           "\n"
                           "[]\n"
                           "\"top\" = dword 7\n"
                           "  [Software\\Example\\Viewer]  \r\n"
                           "\t\"Width\"=sz \"640\"\r\n"
                           "\"Modes\" =  multi_sz \"fast\"\t\"exact\"   \n"
                           "\"Mode\" = dword 4294967295\n"
                           "\"Key\" = binary hex 00 FF 7f10\n"
                           "\"Raw\" = sz hex\n"
                           "   # indented comment\n"
                           "[software\\EXAMPLE\\viewer]\n"
                           "\"WIDTH\" = sz \"800 %41%4a\"\n"
                           "[Software\\%5bodd%5d]\n"
                           "\"\" = sz \"default\"\n"
                           "[Last]");
    // The second "WIDTH" replaces the first value. Its text "800 %41%4a" decodes to "800 AJ", six
    // characters and a NUL, hence 7 bytes. Numbers are stored low byte first, so 7 becomes 07 00
    // 00 00. A hex form without digits gives no bytes at all, not even a NUL, and a null path
    // reads from the root key.
    const StoredValue rows[] = {
        {nullptr, "top", kDword, Bytes("\x07\0\0\0", 4)},
        {"Software\\Example\\Viewer", "Width", kSz, Bytes("800 AJ", 7)},
        {"Software\\Example\\Viewer", "Modes", kMultiSz, Bytes("fast\0exact\0", 12)},
        {"Software\\Example\\Viewer", "Mode", kDword, Bytes("\xff\xff\xff\xff", 4)},
        {"Software\\Example\\Viewer", "Key", kBinary, Bytes("\x00\xff\x7f\x10", 4)},
        {"Software\\Example\\Viewer", "Raw", kSz, std::string()},
        {"Software\\[odd]", "", kSz, Bytes("default", 8)},
    };
    for (const StoredValue& row : rows)
    {
        std::uint32_t type = 0;
        std::string data;
        ASSERT_EQ(Read(HKEY_CURRENT_USER, row.path, row.name, type, data), Reg::Success)
            << (row.path ? row.path : "") << " / " << row.name;
        EXPECT_EQ(type, row.type) << row.name;
        EXPECT_EQ(data, row.data) << row.name;
    }
    HKEY key = nullptr;
    // A key line with no values under it still creates the key, and its name is found in another
    // case.
    ASSERT_EQ(Reg::OpenKey(HKEY_CURRENT_USER, "last", Reg::AccessRead, &key), Reg::Success);
    EXPECT_EQ(Reg::CloseKey(key), Reg::Success);

    // A writer keeps what it does not touch, in the case first written.
    ASSERT_EQ(Write(HKEY_CURRENT_USER, "SOFTWARE\\example\\VIEWER", "width", kSz, Bytes("1", 2)), Reg::Success);
    const std::string text = ReadFile(StoreFile());
    // Neither the later "WIDTH" in the file nor the "width" of this write changes the spelling
    // "Width" that came first.
    EXPECT_TRUE(Contains(text, "[Software\\Example\\Viewer]\n\"Width\" = sz \"1\"\n")) << text;
    // The value was not touched, but the rewrite puts its bytes in the writer's own form: "00 FF
    // 7f10" comes out in lower case with one space between bytes.
    EXPECT_TRUE(Contains(text, "\"Key\" = binary hex 00 ff 7f 10")) << text;
    // Brackets inside a key name may be written escaped or plain, so the test accepts both.
    EXPECT_TRUE(Contains(text, "[Software\\%5bodd%5d]") || Contains(text, "[Software\\[odd]]")) << text;
}

TEST_F(StoreFiles, NamesAreDataNeverPaths)
{
    // Names are passed as C strings, so the bytes start at 1. The key version leaves out the
    // backslash, which would split the path into two keys.
    std::string everyByte, everyKeyByte;
    for (int b = 1; b < 256; ++b)
    {
        everyByte += static_cast<char>(b);
        if (b != '\\')
            everyKeyByte += static_cast<char>(b);
    }
    // "%2e%2e%2f" must come back as those nine characters, so the percent sign itself has to be
    // escaped on writing. The entry with newlines would form a key line and a value line of its
    // own if it were written raw.
    const std::string names[] = {
        "..",
        ".",
        "../../escape",
        "/etc/passwd",
        "a/b",
        "%2e%2e%2f",
        "~",
        "$HOME",
        "HKEY_LOCAL_MACHINE.txt",
        "HKEY_CURRENT_USER.txt.corrupt-1",
        "\n[Injected]\n\"x\" = sz \"y\"",
        "\"",
        "=",
        "#",
        "[",
        "]",
        " spaced ",
        std::string(255, 'L'),
        everyKeyByte,
    };
    for (const std::string& name : names)
    {
        const std::string path = "Hostile\\" + name;
        // The same string serves as key name, value name and data, so one row tests the escaping
        // in all three places.
        ASSERT_EQ(Write(HKEY_CURRENT_USER, path.c_str(), name, kSz, name + '\0'), Reg::Success) << name;
    }
    ASSERT_EQ(Write(HKEY_CURRENT_USER, "Hostile", everyByte, kBinary, everyByte), Reg::Success);
    // This is far longer than the 255 bytes that common file systems allow for one file name, so
    // it could not be stored if value names became file names.
    ASSERT_EQ(Write(HKEY_CURRENT_USER, "Hostile", std::string(16383, '/'), kSz, Bytes("long", 5)), Reg::Success);

    // Nothing but the store's own two files was made, here or anywhere above.
    EXPECT_EQ(Entries(temporary_), std::vector<std::string>{"store"});
    EXPECT_EQ(Entries(store_), (std::vector<std::string>{"HKEY_CURRENT_USER.lock", "HKEY_CURRENT_USER.txt"}));
    // Each key line and value line of the file stays one line.
    const std::string text = ReadFile(StoreFile());
    EXPECT_FALSE(Contains(text, "\n[Injected]")) << text;

    UseACopyOfTheStore();
    for (const std::string& name : names)
    {
        const std::string path = "Hostile\\" + name;
        std::uint32_t type;
        std::string data;
        // The store now points at a copy of the file, so this result has to come from parsing the
        // text and not from anything held in memory.
        ASSERT_EQ(Read(HKEY_CURRENT_USER, path.c_str(), name, type, data), Reg::Success) << name;
        EXPECT_EQ(data, name + '\0');
    }
    std::uint32_t type;
    std::string data;
    ASSERT_EQ(Read(HKEY_CURRENT_USER, "Hostile", everyByte, type, data), Reg::Success);
    EXPECT_EQ(data, everyByte);
    // A missing key and a missing value give the same result. These two reads show that the
    // embedded lines made neither a key of their own nor a value "x" under the parent key.
    EXPECT_EQ(Read(HKEY_CURRENT_USER, "Injected", "x", type, data), Reg::ErrorFileNotFound);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, "Hostile", "x", type, data), Reg::ErrorFileNotFound);
}

// Each row puts something at the store file's path between the opening and the closing of a key,
// then checks that the commit, a new reader and a new writer are refused and that nothing was
// changed through it.
TEST_F(StoreFiles, SomethingOtherThanAPlainFileInPlaceOfTheStoreFileIsRefused)
{
    const std::string victim = temporary_ + "/victim";
    WriteFile(victim, "[Software]\n\"v\" = sz \"victim\"\n");
    struct Row
    {
        const char* what;
        // Lambdas without captures convert to this pointer. A failed ASSERT inside one leaves that
        // lambda and not the test, so the loop would carry on.
        void (*make)(const std::string& file, const std::string& victim);
    };
    // Opening a FIFO in blocking mode waits for the other end, so the last row would hang if the
    // store did that.
    const Row rows[] = {
        {"link to a file",
         [](const std::string& f, const std::string& v) { ASSERT_EQ(::symlink(v.c_str(), f.c_str()), 0); }},
        {"link to nothing", [](const std::string& f, const std::string& v)
         { ASSERT_EQ(::symlink((v + ".missing").c_str(), f.c_str()), 0); }},
        {"directory", [](const std::string& f, const std::string&) { ASSERT_EQ(::mkdir(f.c_str(), 0700), 0); }},
        {"FIFO", [](const std::string& f, const std::string&) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
    };
    // The links and special files are placed before any key has been closed, so their directory
    // has to exist beforehand.
    std::filesystem::create_directories(store_);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Put there while a writer has its key open, and found by the next reader.
        HKEY key = nullptr;
        ASSERT_EQ(Reg::CreateKey(HKEY_CURRENT_USER, "Software", Reg::AccessAll, &key, nullptr), Reg::Success);
        row.make(StoreFile(), victim);
        const unsigned char one[] = {1, 0, 0, 0};
        // Setting a value succeeds because the change is held with the open key. The refusal shows
        // up when the close tries to commit it.
        EXPECT_EQ(Reg::SetValue(key, "v", kDword, one, 4), Reg::Success);
        EXPECT_EQ(Reg::CloseKey(key), Reg::ErrorAccessDenied);
        EXPECT_EQ(Reg::OpenKey(HKEY_CURRENT_USER, "Software", Reg::AccessRead, &key), Reg::ErrorAccessDenied);
        EXPECT_EQ(Write(HKEY_CURRENT_USER, "Software", "v", kSz, Bytes("new", 4)), Reg::ErrorAccessDenied);

        EXPECT_EQ(ReadFile(victim), "[Software]\n\"v\" = sz \"victim\"\n");
        // Creating a file through a dangling link would make the link's target, so the target must
        // still be absent.
        EXPECT_FALSE(std::filesystem::exists(victim + ".missing"));
        // symlink_status looks at the link itself. A check that followed it would find the regular
        // victim file and could not tell whether the link had been replaced.
        EXPECT_NE(std::filesystem::symlink_status(StoreFile()).type(), std::filesystem::file_type::regular);
        // There is no ".corrupt-" entry: an object of the wrong kind is left where it is, unlike a
        // damaged regular file.
        EXPECT_EQ(Entries(store_), (std::vector<std::string>{"HKEY_CURRENT_USER.lock", "HKEY_CURRENT_USER.txt"}));
        // Removes the link and not its target, which leaves the path free for the next row's first
        // open.
        std::filesystem::remove(StoreFile());
    }
}

TEST_F(StoreFiles, ADamagedFileIsMovedAsideWholeAndReadsSeeNoValues)
{
    // 4294967296 is one more than 32 bits can hold. An empty string cannot be a list element,
    // because it would mark the end of the list. "%5c" decodes to a backslash, which would turn
    // one key into two when written back. The last entry needs its length of 30 given, since it
    // holds a NUL after 27 bytes of well-formed text.
    const std::string damaged[] = {
        "[Software\\A]\n\"v\" = sz \"not closed\n",
        "\"v\" = sz \"before any key\"\n",
        "[Software\\A]\n\"v\" = float 1\n",
        "[Software\\A]\n\"v\" = binary hex 0g\n",
        "[Software\\A]\n\"v\" = binary hex 0\n",
        "[Software\\A]\n\"v\" = binary \"text\"\n",
        "[Software\\A]\n\"v\" = dword 4294967296\n",
        "[Software\\A]\n\"v\" = dword -1\n",
        "[Software\\A]\n\"v\" = sz \"%4\"\n",
        "[Software\\A]\n\"v\" = sz \"x\" trailing\n",
        "[Software\\A]\n\"v\" = multi_sz \"\"\n",
        "[Software\\A]\n\"v\" sz \"no equals\"\n",
        "[Software\\\\A]\n",
        "[Software\\A%5cB]\n\"v\" = sz \"one key, or two once rewritten\"\n",
        "[Software\\A\n",
        std::string("[Software\\A]\n\"v\" = sz \"ok\"\n\0\xff\xfe", 30),
    };
    ::setenv("DETECTIONAPI_DEBUG", "1", 1);
    std::size_t moved = 0;
    for (const std::string& text : damaged)
    {
        SCOPED_TRACE(text);
        WriteFile(StoreFile(), text);

        ::testing::internal::CaptureStderr();
        HKEY key = nullptr;
        const long opened = Reg::OpenKey(HKEY_CURRENT_USER, "Software\\A", Reg::AccessRead, &key);
        const std::string reported = ::testing::internal::GetCapturedStderr();
        // The damaged file reads like an empty store, so the result is "not found" and not an
        // access error. This holds even for the last entry, whose key and value are well formed.
        EXPECT_EQ(opened, Reg::ErrorFileNotFound);
        EXPECT_TRUE(Contains(reported, "damaged")) << reported;
        EXPECT_TRUE(Contains(reported, "HKEY_CURRENT_USER.txt.corrupt-")) << reported;

        // The bytes are kept under the new name, next to those moved before.
        EXPECT_FALSE(std::filesystem::exists(StoreFile()));
        std::vector<std::string> corrupt;
        for (const std::string& name : Entries(store_))
            if (name.rfind("HKEY_CURRENT_USER.txt.corrupt-", 0) == 0)
                corrupt.push_back(name);
        // The count grows by exactly one per round, so a later damaged file does not overwrite one
        // set aside earlier.
        ASSERT_EQ(corrupt.size(), ++moved);
        // The end of the new name is not known here, so the contents are compared instead. The
        // damaged texts all differ, so a match has to be this round's file.
        bool kept = false;
        for (const std::string& name : corrupt)
            kept = kept || ReadFile(store_ + "/" + name) == text;
        EXPECT_TRUE(kept);
    }
    ::unsetenv("DETECTIONAPI_DEBUG");

    // A writer that meets a damaged file sets it aside too and starts afresh.
    WriteFile(StoreFile(), "[Software\\A]\n\"old\" = nonsense\n");
    ASSERT_EQ(Write(HKEY_CURRENT_USER, "Software\\B", "v", kSz, Bytes("new", 4)), Reg::Success);
    std::uint32_t type;
    std::string data;
    EXPECT_EQ(Read(HKEY_CURRENT_USER, "Software\\B", "v", type, data), Reg::Success);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, "Software\\A", "old", type, data), Reg::ErrorFileNotFound);
    std::size_t corrupt = 0;
    for (const std::string& name : Entries(store_))
        corrupt += name.rfind("HKEY_CURRENT_USER.txt.corrupt-", 0) == 0;
    // The writer's damaged file adds one to those the loop counted.
    EXPECT_EQ(corrupt, moved + 1);
}

TEST_F(StoreFiles, TheStoreIsPrivateToTheUser)
{
    // Several levels are missing, so the modes of the parent directories the store creates are
    // checked as well.
    const std::string nested = temporary_ + "/config/deeper/store";
    ::setenv("DETECTIONAPI_REGISTRY", nested.c_str(), 1);
    // With no mask, the modes found below are those the store asked for. A strict mask in the
    // caller's shell could otherwise hide modes that are too open. The old mask is put back before
    // the assertion, since a failure there would leave the test with the whole process still
    // unmasked.
    const mode_t saved = ::umask(0);
    const long written = Write(HKEY_CURRENT_USER, "Software", "v", kSz, Bytes("x", 2));
    ::umask(saved);
    ASSERT_EQ(written, Reg::Success);

    struct Row
    {
        std::string path;
        unsigned mode;
    };
    const Row rows[] = {
        {temporary_ + "/config", 0700},
        {temporary_ + "/config/deeper", 0700},
        {nested, 0700},
        {nested + "/HKEY_CURRENT_USER.txt", 0600},
        {nested + "/HKEY_CURRENT_USER.lock", 0600},
    };
    for (const Row& row : rows)
    {
        struct stat status;
        ASSERT_EQ(::stat(row.path.c_str(), &status), 0) << row.path;
        // The mask drops the file type but keeps the set-ID and sticky bits along with the
        // permissions.
        EXPECT_EQ(status.st_mode & 07777, row.mode) << row.path;
    }
}

TEST_F(StoreFiles, TheStoreDirectoryFollowsTheEnvironment)
{
    const std::string home = temporary_ + "/home", config = temporary_ + "/config";
    // A null pointer means the variable is unset, and an empty string means it is set but empty.
    struct Row
    {
        const char* registry;
        const char* configHome;
        std::string expected;
    };
    // DETECTIONAPI_REGISTRY comes first and names the directory itself. Next is XDG_CONFIG_HOME
    // with "/detectionapi" added, then ".config/detectionapi" under HOME. An empty variable counts
    // as unset, and a relative XDG_CONFIG_HOME is passed over.
    const Row rows[] = {
        {"chosen", config.c_str(), temporary_ + "/chosen"},
        {nullptr, config.c_str(), config + "/detectionapi"},
        {"", config.c_str(), config + "/detectionapi"},
        {nullptr, nullptr, home + "/.config/detectionapi"},
        {nullptr, "", home + "/.config/detectionapi"},
        {nullptr, "relative/config", home + "/.config/detectionapi"},
    };
    const char* savedHome = std::getenv("HOME");
    // The text is copied because setenv may invalidate the pointer from getenv. Afterwards the
    // pointer just tells whether the variable was set.
    const std::string oldHome = savedHome ? savedHome : "";
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string oldConfig = savedConfig ? savedConfig : "";
    ::setenv("HOME", home.c_str(), 1);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.expected);
        if (!row.registry)
            ::unsetenv("DETECTIONAPI_REGISTRY");
        else if (*row.registry)
            ::setenv("DETECTIONAPI_REGISTRY", (temporary_ + "/" + row.registry).c_str(), 1);
        else
            ::setenv("DETECTIONAPI_REGISTRY", "", 1);
        if (row.configHome)
            ::setenv("XDG_CONFIG_HOME", row.configHome, 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");

        // EXPECT lets the loop go on after a failure, so the restoring of the environment at the
        // end is still reached.
        EXPECT_EQ(Write(HKEY_CURRENT_USER, "Software", "v", kSz, Bytes("x", 2)), Reg::Success);
        EXPECT_TRUE(std::filesystem::is_regular_file(row.expected + "/HKEY_CURRENT_USER.txt"));
        // Several rows expect the same directory, so a file left by one could make the next pass
        // wrongly.
        std::filesystem::remove_all(row.expected);
    }
    // A variable that was unset before is unset again instead of being left empty.
    // DETECTIONAPI_REGISTRY is cleared by the fixture's TearDown.
    savedHome ? ::setenv("HOME", oldHome.c_str(), 1) : ::unsetenv("HOME");
    savedConfig ? ::setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace RegistryTest
