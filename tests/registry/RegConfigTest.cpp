// Saving parameter lists to the registry and restoring them, through the real store in a
// temporary directory.

#include "RegistryTestSupport.h"

#include "../parameters/RecordingObserver.h"

#include "detectionapi/parameters/DoubleZeroString.h"
#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/parameters/ParameterParameterList.h"
#include "detectionapi/parameters/RegConfigReader.h"
#include "detectionapi/parameters/RegConfigWriter.h"

#include "../support/ProcessLocale.h"

#include <clocale>
#include <functional>

namespace RegistryTest
{
namespace
{

using Config = StoreTest;

const std::uint32_t kSz = Reg::TypeSz, kDword = Reg::TypeDword, kMultiSz = Reg::TypeMultiSz, kBinary = Reg::TypeBinary;

// The reserved field comes first, then red, green, blue and alpha: MakeColor(42, 1, 2, 3, 4) has
// Reserved 42, Red 1 and Alpha 4.
Parameter::Color MakeColor(unsigned reserved, unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    return Parameter::Color{reserved, r, g, b, a};
}

// Reserved is compared too. The stored text carries only the four channels, so this is how a test
// notices a restore that overwrites the field beside them.
bool SameColor(const Parameter::Color& x, const Parameter::Color& y)
{
    return x.Reserved == y.Reserved && x.Red == y.Red && x.Green == y.Green && x.Blue == y.Blue && x.Alpha == y.Alpha;
}

// Copies the choices out in index order, so that a whole list can be compared with a vector in one
// expectation.
std::vector<std::string> Entries(const DoubleZeroString& list)
{
    std::vector<std::string> entries;
    for (unsigned int i = 0; i < list.GetCount(); ++i)
        entries.push_back(list.Get(i));
    return entries;
}

// A list V of every parameter type, holding a nested list N, which holds a nested list D.
struct Settings
{
    int width = -3;
    float ratio = 0.1f;
    std::string title = "Main window";
    int quality = 2;  // "best"
    bool on = true;
    bool off = false;
    Parameter::Color back = MakeColor(0, 10, 20, 30, 255);
    Parameter::Color front = MakeColor(0, 1, 2, 3, 4);
    std::string file = "/tmp/a b.txt";
    DoubleZeroString modes;
    // An index into modes counted from 0, so 1 selects "y". The index and the choices are two
    // variables and are stored as two values, "M" and "Mchoices".
    int mode = 1;
    int first = 1, second = 2;  // two parameters named alike
    int nestedValue = 5;
    int deeperValue = 6;
    // The lists are given the addresses of the variables above, so a restore shows directly in
    // those members. Being declared last, the lists are destroyed first, while the variables still
    // exist.
    ParameterList list, nested, deeper;

    // The order of the calls matters to other tests: RestoringGoesThroughTheChangeProtocol fetches
    // W, T and M by their positions 0, 2 and 9. A parameter inserted before them shifts those
    // positions.
    Settings()
    {
        modes.Add("x");
        modes.Add("y");
        list.SetName("V");
        list.AddParameterInt(1, "W", "an integer", &width, nullptr);
        list.AddParameterFloat(2, "F", "a float", &ratio, nullptr);
        list.AddParameterString(3, "T", "a text", &title, nullptr);
        // Choices count from 0, so quality 2 is the third one and is stored as the text "best",
        // not as a number.
        list.AddParameterEnum(4, "E", "an enumeration", std::string("fast;exact;best;"), &quality, nullptr);
        list.AddParameterBool(5, "B", "a bool", &on, nullptr);
        list.AddParameterBool(6, "B0", "another bool", &off, nullptr);
        list.AddParameterColor(7, "C", "a colour", &back, Parameter::Color::ColorFormatRGB, nullptr);
        list.AddParameterColor(8, "CA", "an RGBA colour", &front, Parameter::Color::ColorFormatRGBA, nullptr);
        list.AddParameterFile(9, "P", "a file", "*.txt", &file, nullptr);
        list.AddParameterDynamicList(10, "M", "M", "a dynamic list", &modes, &mode, nullptr, false, true);
        list.AddParameterInt(11, "Dup", "first of two", &first, nullptr);
        list.AddParameterInt(12, "Dup", "second of two", &second, nullptr);
        nested.SetName("N");
        nested.AddParameterInt(1, "NW", "in the nested list", &nestedValue, nullptr);
        deeper.SetName("D");
        deeper.AddParameterInt(1, "DW", "two lists down", &deeperValue, nullptr);
        nested.AddParameterList(2, &deeper, nullptr, false, true);
        list.AddParameterList(13, &nested, nullptr, false, true);
    }

    // Other values everywhere, the choices included.
    void Scramble()
    {
        // Two Settings start out equal, so a parameter that the reader skipped would go unnoticed.
        // Each value here therefore has to differ from the one the constructor leaves; keep that
        // when adding a parameter.
        width = 100;
        ratio = 2.5f;
        title = "other";
        quality = 0;
        on = false;
        off = true;
        back = MakeColor(0, 0, 0, 0, 0);
        front = MakeColor(0, 9, 9, 9, 9);
        file.clear();
        modes.Empty();
        modes.Add("z");
        mode = 0;
        first = second = 0;
        nestedValue = deeperValue = 0;
    }
};

// Writes raw values into one key, as an earlier version or a person might have left them.
void StoreRaw(const char* path, const std::string& name, std::uint32_t type, const std::string& data)
{
    // A failing ASSERT leaves only this helper. The calling test goes on, so its later
    // expectations can fail as a consequence of the write reported here.
    ASSERT_EQ(Write(HKEY_CURRENT_USER, path, name, type, data), Reg::Success) << name;
}

TEST_F(Config, EveryParameterTypeIsStoredInItsLayout)
{
    Settings settings;
    Detection::RegConfigWriter().WriteConfig(HKEY_CURRENT_USER, "Software\\Test", &settings.list);

    // Sizes count the closing NUL: "-3" takes 3 bytes. The colour added as RGB is stored with its
    // alpha all the same, "10,20,30,255", and Reserved is in neither colour text. The choices are
    // NUL-ended texts followed by one more NUL, x 0 y 0 0, which makes 5 bytes. The index is a
    // four-byte number with the lowest byte first. Dup has a single row, because both parameters
    // of that name write the same value and the later one, 2, stands.
    const StoredValue rows[] = {
        {"Software\\Test\\V", "W", kSz, Bytes("-3", 3)},
        {"Software\\Test\\V", "F", kSz, Bytes("0.1000000015", 13)},
        {"Software\\Test\\V", "T", kSz, Bytes("Main window", 12)},
        {"Software\\Test\\V", "E", kSz, Bytes("best", 5)},
        {"Software\\Test\\V", "B", kSz, Bytes("1", 2)},
        {"Software\\Test\\V", "B0", kSz, Bytes("0", 2)},
        {"Software\\Test\\V", "C", kSz, Bytes("10,20,30,255", 13)},
        {"Software\\Test\\V", "CA", kSz, Bytes("1,2,3,4", 8)},
        {"Software\\Test\\V", "P", kSz, Bytes("/tmp/a b.txt", 13)},
        {"Software\\Test\\V", "Mchoices", kMultiSz, Bytes("x\0y\0", 5)},
        {"Software\\Test\\V", "M", kDword, Bytes("\x01\0\0\0", 4)},
        {"Software\\Test\\V", "Dup", kSz, Bytes("2", 2)},
        {"Software\\Test\\V\\N", "NW", kSz, Bytes("5", 2)},
        {"Software\\Test\\V\\N\\D", "DW", kSz, Bytes("6", 2)},
    };
    for (const StoredValue& row : rows)
    {
        std::uint32_t type = 0;
        std::string data;
        ASSERT_EQ(Read(HKEY_CURRENT_USER, row.path, row.name, type, data), Reg::Success) << row.name;
        EXPECT_EQ(type, row.type) << row.name;
        EXPECT_EQ(data, row.data) << row.name;
    }
    // A nested list has its own key and no value of its own in the list's key.
    std::uint32_t type;
    std::string data;
    EXPECT_EQ(Read(HKEY_CURRENT_USER, "Software\\Test\\V", "N", type, data), Reg::ErrorFileNotFound);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, "Software\\Test\\V", "NW", type, data), Reg::ErrorFileNotFound);
}

TEST_F(Config, EveryParameterTypeReadsBackWhatWasWritten)
{
    Settings saved;
    Detection::RegConfigWriter().WriteConfig(HKEY_CURRENT_USER, "Software\\Test", &saved.list);
    UseACopyOfTheStore();  // read from the text of the file

    Settings restored;
    restored.Scramble();
    Detection::RegConfigReader().ReadConfig(HKEY_CURRENT_USER, "Software\\Test", &restored.list);

    EXPECT_EQ(restored.width, -3);
    // Exact equality is meant. Nine significant digits are enough to identify a float, and the
    // stored 0.1000000015 has ten.
    EXPECT_EQ(restored.ratio, 0.1f);
    EXPECT_EQ(restored.title, "Main window");
    EXPECT_EQ(restored.quality, 2);
    EXPECT_TRUE(restored.on);
    EXPECT_FALSE(restored.off);
    EXPECT_TRUE(SameColor(restored.back, saved.back));
    EXPECT_TRUE(SameColor(restored.front, saved.front));
    EXPECT_EQ(restored.file, "/tmp/a b.txt");
    EXPECT_EQ(Entries(restored.modes), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(restored.mode, 1);
    // Written from a variable holding 1, yet read back as 2: the two parameters named Dup share
    // one stored value, the second was written last, and both read it.
    EXPECT_EQ(restored.first, 2);
    EXPECT_EQ(restored.second, 2);
    EXPECT_EQ(restored.nestedValue, 5);
    EXPECT_EQ(restored.deeperValue, 6);
}

TEST_F(Config, TheListKeyIsThePathABackslashAndTheListName)
{
    struct Row
    {
        const char* writtenWith;
        const char* readWith;
        const char* key;
    };
    // Writing and reading use opposite forms of the same path, so the two sides must arrive at one
    // key independently. With or without the closing backslash the key is Software\Test\V; an
    // empty path and a null one both give plain V, with no backslash in front.
    const Row rows[] = {
        {"Software\\Test", "Software\\Test\\", "Software\\Test\\V"},
        {"Software\\Test\\", "Software\\Test", "Software\\Test\\V"},
        {"", nullptr, "V"},
        {nullptr, "", "V"},
    };
    // Counts from 1 to 4 over the rows. Neighbouring rows share a key, so with equal numbers a
    // value left by the row before could pass for the one just written.
    int stored = 0;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.key);
        int value = ++stored;
        ParameterList list;
        list.SetName("V");
        list.AddParameterInt(1, "W", "", &value, nullptr);
        Detection::RegConfigWriter().WriteConfig(HKEY_CURRENT_USER, row.writtenWith, &list);

        std::uint32_t type;
        std::string data;
        ASSERT_EQ(Read(HKEY_CURRENT_USER, row.key, "W", type, data), Reg::Success);
        EXPECT_EQ(data, std::to_string(stored) + '\0');
        // Cleared so that the number expected below can only have come from the store.
        value = 0;
        Detection::RegConfigReader().ReadConfig(HKEY_CURRENT_USER, row.readWith, &list);
        EXPECT_EQ(value, stored);
    }
    // The default name of a list.
    int value = 9;
    // A list that was never named is stored under the key "noname", so two such lists written with
    // the same path would share that key.
    ParameterList unnamed;
    unnamed.AddParameterInt(1, "W", "", &value, nullptr);
    Detection::RegConfigWriter().WriteConfig(HKEY_CURRENT_USER, "Software", &unnamed);
    std::uint32_t type;
    std::string data;
    EXPECT_EQ(Read(HKEY_CURRENT_USER, "Software\\noname", "W", type, data), Reg::Success);
}

TEST_F(Config, StoredTextsThatDoNotReadAsTheValueLeaveItAlone)
{
    const char* key = "Software\\Edge\\L";
    int number = 77;
    float ratio = 7.5f;
    std::string text = "kept";
    int choice = 0;
    // Reserved is 42 because no stored colour text mentions it: a successful read must replace the
    // four channels and still leave the 42.
    Parameter::Color color = MakeColor(42, 9, 9, 9, 9);
    ParameterList list;
    list.SetName("L");
    list.AddParameterInt(1, "I", "", &number, nullptr);
    list.AddParameterFloat(2, "F", "", &ratio, nullptr);
    list.AddParameterString(3, "S", "", &text, nullptr);
    // The doubled semicolon makes an empty choice at index 2, which moves "best" to index 3. A
    // stored empty text then selects index 2 instead of being ignored.
    list.AddParameterEnum(4, "E", "", std::string("fast;exact;;best;"), &choice, nullptr);
    list.AddParameterColor(5, "C", "", &color, Parameter::Color::ColorFormatRGB, nullptr);

    struct Row
    {
        const char* name;
        std::uint32_t type;
        std::string data;
        // Captures the variables by reference and is called after the read, so it sees what the
        // reader left in them.
        std::function<bool()> holds;  // what the parameter's variable holds afterwards
    };
    // The order of the rows matters, as the variables are not reset in between: a text that cannot
    // be read is expected to leave what the last readable one set. "abc" leaves the 7 of the row
    // before it, and "x1" leaves the 1000 of "1e3". An integer is taken from the start of the
    // text, so "12abc" gives 12 and "0x10" gives 16, while 99999999999 does not fit an int and is
    // ignored. Choices match by exact case, and a colour needs all four numbers.
    const Row rows[] = {
        {"I", kSz, Bytes("-3", 3), [&] { return number == -3; }},
        {"I", kSz, Bytes(" 42", 4), [&] { return number == 42; }},
        {"I", kSz, Bytes("12abc", 6), [&] { return number == 12; }},
        {"I", kSz, Bytes("0x10", 5), [&] { return number == 16; }},
        {"I", kBinary, Bytes("7", 1), [&] { return number == 7; }},  // any type, bounded by its size
        {"I", kSz, Bytes("abc", 4), [&] { return number == 7; }},
        {"I", kSz, Bytes("99999999999", 12), [&] { return number == 7; }},
        {"I", kSz, Bytes("", 1), [&] { return number == 7; }},
        {"I", kSz, std::string(), [&] { return number == 7; }},
        {"F", kSz, Bytes("0.1000000015", 13), [&] { return ratio == 0.1f; }},
        {"F", kSz, Bytes("1e3", 4), [&] { return ratio == 1000.0f; }},
        {"F", kSz, Bytes("x1", 3), [&] { return ratio == 1000.0f; }},
        {"S", kSz, Bytes("ab\0cd", 6), [&] { return text == "ab"; }},
        {"S", kBinary, Bytes("raw", 3), [&] { return text == "raw"; }},
        {"S", kSz, std::string(), [&] { return text == "raw"; }},
        {"S", kSz, Bytes("", 1), [&] { return text.empty(); }},
        {"E", kSz, Bytes("exact", 6), [&] { return choice == 1; }},
        {"E", kSz, Bytes("best", 5), [&] { return choice == 3; }},
        {"E", kSz, Bytes("EXACT", 6), [&] { return choice == 3; }},
        {"E", kSz, Bytes("nonsense", 9), [&] { return choice == 3; }},
        {"E", kSz, Bytes("", 1), [&] { return choice == 2; }},  // the empty choice
        {"C", kSz, Bytes("1,2,3,4", 8), [&] { return SameColor(color, MakeColor(42, 1, 2, 3, 4)); }},
        {"C", kSz, Bytes("1,2,3", 6), [&] { return SameColor(color, MakeColor(42, 1, 2, 3, 4)); }},
        {"C", kSz, Bytes("red", 4), [&] { return SameColor(color, MakeColor(42, 1, 2, 3, 4)); }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.name) + " = " + row.data);
        StoreRaw(key, row.name, row.type, row.data);
        // Reads the whole list each time, so values stored by earlier rows are read again. A row
        // checks only the variable that belongs to its own name.
        Detection::RegConfigReader().ReadConfig(HKEY_CURRENT_USER, "Software\\Edge", &list);
        EXPECT_TRUE(row.holds());
    }
}

TEST_F(Config, FloatsAreStoredAndReadTheSameUnderEveryLocale)
{
    // Written under a decimal-comma locale and read in C, written in C and read under that
    // locale, and a "2,5" an earlier build stored under it: each side means 2.5.
    const char* key = "Software\\Locale\\L";
    // 2.5 has an exact binary form, so the comparisons below need no tolerance and the text is
    // simply "2.5".
    float ratio = 2.5f;
    ParameterList list;
    list.SetName("L");
    list.AddParameterFloat(1, "F", "", &ratio, nullptr);
    std::uint32_t type = 0;
    std::string data;

    {
        // The block limits the German locale to the writing; the reading after it runs under the C
        // locale again.
        const ProcessLocale german(kGerman);
        ASSERT_TRUE(german.Active()) << "no German locale to be had";
        ASSERT_EQ(std::localeconv()->decimal_point, std::string(",")) << "the fixture shows nothing";
        std::string display;
        list.GetParameter(0)->GetDisplayValue(display);
        EXPECT_EQ(display, "2.5");
        Detection::RegConfigWriter().WriteConfig(HKEY_CURRENT_USER, "Software\\Locale", &list);
    }
    ASSERT_EQ(Read(HKEY_CURRENT_USER, key, "F", type, data), Reg::Success);
    // Three characters and the NUL, with a point although the locale in force during the write
    // uses a comma.
    EXPECT_EQ(data, Bytes("2.5", 4));
    ratio = 0;
    Detection::RegConfigReader().ReadConfig(HKEY_CURRENT_USER, "Software\\Locale", &list);
    EXPECT_EQ(ratio, 2.5f);

    ratio = 0;
    {
        const ProcessLocale german(kGerman);
        Detection::RegConfigReader().ReadConfig(HKEY_CURRENT_USER, "Software\\Locale", &list);
    }
    EXPECT_EQ(ratio, 2.5f);

    // Read in the C locale, where a plain conversion would stop at the comma and give 2. The
    // reader has to take the comma as a decimal sign to arrive at 2.5.
    StoreRaw(key, "F", kSz, Bytes("2,5", 4));
    ratio = 0;
    Detection::RegConfigReader().ReadConfig(HKEY_CURRENT_USER, "Software\\Locale", &list);
    EXPECT_EQ(ratio, 2.5f);
}

TEST_F(Config, VerifyingTellsWhetherTheRegistryHoldsTheListAsWritten)
{
    // The writer reports nothing; reading back is how a caller learns that a save failed.
    Settings settings;
    const Detection::RegConfigWriter writer;
    EXPECT_FALSE(writer.VerifyConfig(HKEY_CURRENT_USER, "Software\\Check", &settings.list)) << "nothing written yet";
    Detection::RegConfigWriter().WriteConfig(HKEY_CURRENT_USER, "Software\\Check", &settings.list);
    // True although the first Dup variable holds 1 and the registry "2". The check therefore has
    // to go by what a whole write leaves behind, where the later of two equal names stands, and
    // cannot simply compare parameter by parameter.
    EXPECT_TRUE(writer.VerifyConfig(HKEY_CURRENT_USER, "Software\\Check", &settings.list));

    struct Row
    {
        const char* path;
        const char* name;
        std::uint32_t type;
        std::string data;
    };
    // Each row spoils one value and leaves the rest as written. The second keeps the bytes of "-3"
    // and changes only the type, so comparing the data alone would miss it. The fourth puts index
    // 0 where the list has 1, with the choices untouched.
    const Row rows[] = {
        {"Software\\Check\\V", "W", kSz, Bytes("-4", 3)},                    // another text
        {"Software\\Check\\V", "W", kBinary, Bytes("-3", 3)},                // another type
        {"Software\\Check\\V", "Dup", kSz, Bytes("1", 2)},                   // the earlier of two names
        {"Software\\Check\\V", "M", kDword, std::string("\0\0\0\0", 4)},   // another index
        {"Software\\Check\\V\\N\\D", "DW", kSz, Bytes("7", 2)},               // two lists down
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.path) + " " + row.name);
        StoreRaw(row.path, row.name, row.type, row.data);
        EXPECT_FALSE(writer.VerifyConfig(HKEY_CURRENT_USER, "Software\\Check", &settings.list));
        // Writing again repairs the spoilt value, so each row starts from a store that matches.
        // Without it, a later row would be refused because of an earlier row's damage and would
        // show nothing itself.
        Detection::RegConfigWriter().WriteConfig(HKEY_CURRENT_USER, "Software\\Check", &settings.list);
        EXPECT_TRUE(writer.VerifyConfig(HKEY_CURRENT_USER, "Software\\Check", &settings.list));
    }

    // The list changed since it was written.
    settings.width = 9;
    // The store still holds "-3" for W; this time the difference comes from the list's side.
    EXPECT_FALSE(writer.VerifyConfig(HKEY_CURRENT_USER, "Software\\Check", &settings.list));
}

#if !defined(_WIN32)
TEST_F(Config, VerifyingFindsASaveTheStoreRefused)
{
    // The store's folder lies below a regular file, so it cannot be made: a failure also for
    // root, for whom permissions never fail.
    WriteFile(temporary_ + "/plain", "a file\n");
    ::setenv("DETECTIONAPI_REGISTRY", (temporary_ + "/plain/store").c_str(), 1);
    Settings settings;
    const Detection::RegConfigWriter writer;
    Detection::RegConfigWriter().WriteConfig(HKEY_CURRENT_USER, "Software\\Check", &settings.list);
    EXPECT_FALSE(writer.VerifyConfig(HKEY_CURRENT_USER, "Software\\Check", &settings.list));
    // The reason is kept for the host: the store's file, then the system's words.
    EXPECT_EQ(Detection::LastSettingsStoreFailure(),
              temporary_ + "/plain/store/HKEY_CURRENT_USER.txt: cannot create the directory " + temporary_ +
                  "/plain/store: Not a directory");

    // A save that is stored leaves no reason behind.
    ::setenv("DETECTIONAPI_REGISTRY", (temporary_ + "/store").c_str(), 1);
    // The variable is changed in the middle of the test and the next save follows it, so the
    // folder is not fixed by the first use of the store.
    Detection::RegConfigWriter().WriteConfig(HKEY_CURRENT_USER, "Software\\Check", &settings.list);
    EXPECT_TRUE(writer.VerifyConfig(HKEY_CURRENT_USER, "Software\\Check", &settings.list));
    // A host has to fetch the reason before a later save succeeds, as the text is empty after
    // that.
    EXPECT_EQ(Detection::LastSettingsStoreFailure(), "");
}
#endif

TEST_F(Config, StoredBoolsAreTrueForOneAndTrue)
{
    struct Row
    {
        std::string data;
        bool before;
        bool after;
    };
    // Each variable starts as the opposite of what is expected, so a read that did nothing would
    // fail. The last row is the exception: a value of no bytes must leave true as it is. Only the
    // exact texts "1" and "true" mean true, with or without the NUL. Unlike an unreadable number,
    // any other text here, such as "TRUE", "yes" or "2", sets the variable to false.
    const Row rows[] = {
        {Bytes("1", 2), false, true},     {Bytes("true", 5), false, true}, {Bytes("0", 2), true, false},
        {Bytes("false", 6), true, false}, {Bytes("TRUE", 5), true, false}, {Bytes("yes", 4), true, false},
        {Bytes("2", 2), true, false},     {Bytes("1", 1), false, true},    {std::string(), true, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.data);
        bool value = row.before;
        ParameterList list;
        list.SetName("L");
        list.AddParameterBool(1, "B", "", &value, nullptr);
        StoreRaw("Software\\L", "B", kSz, row.data);
        Detection::RegConfigReader().ReadConfig(HKEY_CURRENT_USER, "Software", &list);
        EXPECT_EQ(value, row.after);
    }
}

TEST_F(Config, ADynamicListIsRestoredOnlyWithItsChoices)
{
    struct Row
    {
        const char* what;
        bool storeChoices;
        std::uint32_t choicesType;
        std::string choices;
        std::string index;
        std::vector<std::string> choicesAfter;
        int indexAfter;
    };
    const std::vector<std::string> unchanged = {"a", "b", "c"};
    // The variables start as a, b, c with index 2. Where the choices are missing or empty, the
    // stored index 1 is not taken either and both stay as they were. Where the choices are there,
    // they are taken even if the index is missing or has 2 bytes instead of 4; the index then
    // keeps its 2. The last row shows that the choices need neither the multi-text type nor their
    // closing NULs.
    const Row rows[] = {
        {"both", true, kMultiSz, Bytes("x\0y\0", 5), Bytes("\x01\0\0\0", 4), {"x", "y"}, 1},
        {"choices missing", false, kMultiSz, std::string(), Bytes("\x01\0\0\0", 4), unchanged, 2},
        {"choices empty", true, kMultiSz, std::string(), Bytes("\x01\0\0\0", 4), unchanged, 2},
        {"index missing", true, kMultiSz, Bytes("x\0y\0", 5), std::string(), {"x", "y"}, 2},
        {"index too short", true, kMultiSz, Bytes("x\0y\0", 5), Bytes("\x01\0", 2), {"x", "y"}, 2},
        {"choices not closed", true, kBinary, Bytes("x\0y", 3), Bytes("\0\0\0\0", 4), {"x", "y"}, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // A path of its own for each row, so that no value of an earlier row is found where this
        // one expects none.
        const std::string path = std::string("Software\\") + row.what;
        DoubleZeroString choices;
        for (const std::string& choice : unchanged)
            choices.Add(choice.c_str());
        int index = 2;
        ParameterList list;
        list.SetName("L");
        list.AddParameterDynamicList(1, "M", "M", "", &choices, &index, nullptr, false, true);
        StoreRaw((path + "\\L").c_str(), "other", kSz, Bytes("", 1));  // the key exists in every row
        // The choices need a flag, since a stored value of no bytes is a case of its own. For the
        // index, an empty string simply means that none is stored.
        if (row.storeChoices)
            StoreRaw((path + "\\L").c_str(), "Mchoices", row.choicesType, row.choices);
        if (!row.index.empty())
            StoreRaw((path + "\\L").c_str(), "M", kDword, row.index);

        Detection::RegConfigReader().ReadConfig(HKEY_CURRENT_USER, path.c_str(), &list);
        EXPECT_EQ(Entries(choices), row.choicesAfter);
        EXPECT_EQ(index, row.indexAfter);
    }
}

TEST_F(Config, RestoringGoesThroughTheChangeProtocol)
{
    Settings saved;
    Detection::RegConfigWriter().WriteConfig(HKEY_CURRENT_USER, "Software\\Test", &saved.list);

    Settings restored;
    restored.Scramble();
    std::vector<std::string> log;
    // Both observers write to one log, which makes the order of the calls across the two
    // parameters visible.
    RecordingObserver watcher("watcher", log);
    RecordingObserver vetoing("veto", log);
    vetoing.allow = false;
    Parameter* width = restored.list.GetParameter(0);  // W
    Parameter* title = restored.list.GetParameter(2);  // T
    Parameter* modes = restored.list.GetParameter(9);  // M
    // Guards the positions used above: if the list in Settings is rearranged, the test stops here
    // and does not go on with the wrong parameters.
    ASSERT_EQ(std::string(width->GetName()), "W");
    ASSERT_EQ(std::string(title->GetName()), "T");
    ASSERT_EQ(std::string(modes->GetName()), "M");
    width->SetReadOnly(true);
    width->AddObserver(&watcher);
    title->AddObserver(&vetoing);
    modes->SetReadOnly(true);

    Detection::RegConfigReader().ReadConfig(HKEY_CURRENT_USER, "Software\\Test", &restored.list);

    // Read-only: kept, yet its observers were asked and told.
    EXPECT_EQ(restored.width, 100);
    // Vetoed: kept.
    EXPECT_EQ(restored.title, "other");
    // W is handled before T, in the order of the list. The "changed" call follows even where the
    // value was kept, so an observer cannot conclude from it that the value is a new one.
    EXPECT_EQ(log, (std::vector<std::string>{"watcher:allow", "watcher:changed", "veto:allow", "veto:changed"}));
    // A read-only dynamic list still takes its choices, which ask nobody, but keeps its index.
    EXPECT_EQ(Entries(restored.modes), (std::vector<std::string>{"x", "y"}));
    // 0 is the scrambled index; the stored one is 1.
    EXPECT_EQ(restored.mode, 0);
    // Everything else was restored.
    EXPECT_EQ(restored.quality, 2);
    EXPECT_EQ(restored.deeperValue, 6);
}

TEST_F(Config, ANestedListParameterHoldingNoListIsSkipped)
{
    int value = 3, nestedValue = 4;
    ParameterList list, nested;
    list.SetName("V");
    nested.SetName("N");
    nested.AddParameterInt(1, "NW", "", &nestedValue, nullptr);
    list.AddParameterList(1, &nested, nullptr, false, true);
    list.AddParameterInt(2, "W", "", &value, nullptr);
    // Takes the nested list away from its parameter after adding it, so the parameter stays in
    // place at position 0 but leads nowhere.
    list.GetParameter(0)->SetVariablePointer(nullptr);

    Detection::RegConfigWriter().WriteConfig(HKEY_CURRENT_USER, "Software", &list);
    std::uint32_t type;
    std::string data;
    EXPECT_EQ(Read(HKEY_CURRENT_USER, "Software\\V", "W", type, data), Reg::Success)
        << "the parameters after it are written";
    HKEY key = nullptr;
    // Skipping must not leave an empty key N behind either. The open is expected to fail, so there
    // is no handle to close.
    EXPECT_EQ(Reg::OpenKey(HKEY_CURRENT_USER, "Software\\V\\N", Reg::AccessRead, &key), Reg::ErrorFileNotFound);

    // Puts a value where a reader that entered the key regardless would find it: nestedValue would
    // then become 8 instead of staying 4.
    StoreRaw("Software\\V\\N", "NW", kSz, Bytes("8", 2));
    value = 0;
    Detection::RegConfigReader().ReadConfig(HKEY_CURRENT_USER, "Software", &list);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(nestedValue, 4);
}

TEST_F(Config, AKeyThatCannotBeOpenedOrMadeChangesNothing)
{
    Settings settings;
    // Never written: every parameter keeps its value.
    settings.Scramble();
    Detection::RegConfigReader().ReadConfig(HKEY_CURRENT_USER, "Software\\Never", &settings.list);
    EXPECT_EQ(settings.width, 100);
    EXPECT_EQ(Entries(settings.modes), std::vector<std::string>{"z"});

    // A path the store refuses: nothing is written, nothing is read.
    Detection::RegConfigWriter().WriteConfig(HKEY_CURRENT_USER, "\\Software", &settings.list);
    Detection::RegConfigReader().ReadConfig(HKEY_CURRENT_USER, "\\Software", &settings.list);
    EXPECT_EQ(settings.width, 100);
    // Has to come before the next step, which creates the key Software and would make this untrue.
    EXPECT_TRUE(NothingStored(HKEY_CURRENT_USER));

    // A key handle the store does not know.
    HKEY closed = nullptr;
    // Opened and closed again to get a handle that was once valid and no longer is; the write and
    // the read through it must both return without effect.
    ASSERT_EQ(Reg::CreateKey(HKEY_CURRENT_USER, "Software", Reg::AccessAll, &closed, nullptr), Reg::Success);
    ASSERT_EQ(Reg::CloseKey(closed), Reg::Success);
    Detection::RegConfigWriter().WriteConfig(closed, "", &settings.list);
    Detection::RegConfigReader().ReadConfig(closed, "", &settings.list);
    EXPECT_EQ(settings.width, 100);
}

}  // namespace
}  // namespace RegistryTest
