// Profiles: the text that sets the parameters of the interpreters' lists by name, its errors with
// their lines, and the written form that reads back without a change.
#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/parameters/Profile.h"

#include "support/TemporaryDirectory.h"

#include "NonNegativeValidator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using Detection::ApplyProfileText;
using Detection::FormatProfileError;
using Detection::ProfileOutcome;
using Detection::WriteProfileText;

namespace
{
// Corrects what is written instead of refusing it: the change goes through, and another value
// is held afterwards.
class ClampTo100 : public ParameterValidator
{
public:
    // Runs with the new value already in the parameter's variable and alters that variable
    // directly. A profile that sets 150 therefore finds 100 held afterwards, and the error table
    // expects this to count as a refusal: the message quotes 150, and the earlier 10 is put back.
    void NotifyParameterTranslate(Parameter* parameter, unsigned int) override
    {
        // The cast does not look at the parameter's type, so this validator may be attached to
        // integer parameters only.
        int* value = static_cast<int*>(parameter->GetVariablePointer());
        if (*value > 100)
            *value = 100;
    }
};

// What an application hands out after a run: one entry per interpreter list, here "system"
// (with a nested list "graphics") twice, as a second run or preparation appends it again, and two
// lists that share the name "twin", as an earlier and a newer instance's lists do.
struct Lists
{
    // The lists write through the member addresses handed over here. That is why the tests can
    // read results from plain members such as memory, and why the lists are tied to this very
    // object.
    Lists()
    {
        system.SetName("system");
        system.SetDescription("What the machine needs");
        system.AddParameterInt(1, "MinimumMemoryMiB", "Memory below which it fails, MiB", &memory, &validator);
        system.AddParameterString(2, "RecommendedX86Features", "Features recommended", &features, nullptr);
        system.AddParameterBool(3, "Headless", "No display expected", &headless, nullptr);
        system.AddParameterEnum(4, "Detail", "Detail level", "low;medium;high;", &detail, nullptr);
        // This name and the next differ only in case. Since names compare without case, a profile
        // entry 'Doubled' matches both, and the error table expects it to be reported instead of
        // one of them being picked.
        system.AddParameterInt(5, "Doubled", "", &doubledA, nullptr);
        system.AddParameterInt(6, "doubled", "", &doubledB, nullptr);
        // Read-only: setting it from a profile is refused with that reason, and the written form
        // shows it only as a comment line.
        system.AddParameterInt(7, "Locked", "Locked", "", &locked, nullptr, true, true);
        // A colour has no text form in a profile. An entry for it is an error, so the written form
        // must not hold one either, or reading it back would fail.
        system.AddParameterColor(8, "Tint", "", &tint, Parameter::Color::ColorFormat(0), nullptr);
        system.AddParameterInt(10, "Clamped", "", &clamped, &clamp);
        graphics.SetName("graphics");
        graphics.AddParameterFloat(1, "MinimumScale", "", &scale, nullptr);
        // Nesting gives the section its dotted name, [system.graphics]; the plain name 'graphics'
        // used as an entry of [system] is an error.
        system.AddParameterList(9, &graphics, nullptr, false, true);
        twinA.SetName("twin");
        twinA.AddParameterInt(1, "Value", "", &twinValueA, nullptr);
        // The capital letter keeps the name equal for lookups but makes the two lists
        // distinguishable in texts: messages and written sections that say 'Twin' mean this later
        // list.
        twinB.SetName("Twin");
        twinB.AddParameterInt(1, "Value", "", &twinValueB, nullptr);
        root.AddParameterList(0, &system, nullptr, false, true);
        root.AddParameterList(1, &twinA, nullptr, false, true);
        root.AddParameterList(2, &twinB, nullptr, false, true);
        // The same list object under another id, not a second list with equal contents. Finding it
        // twice must be neither an ambiguity nor a reason to write its section twice.
        root.AddParameterList(3, &system, nullptr, false, true);
    }

    // Every value, to compare whole states.
    std::string State() const
    {
        // The bars keep neighbouring values apart, so that 1 and 23 cannot look like 12 and 3.
        // std::to_string gives the float six decimals: 0.1f becomes 0.100000, and smaller
        // differences do not show.
        return std::to_string(memory) + "|" + features + "|" + (headless ? "1" : "0") + "|" + std::to_string(detail) +
               "|" + std::to_string(scale) + "|" + std::to_string(locked) + "|" + std::to_string(clamped) + "|" +
               std::to_string(twinValueA) + "|" + std::to_string(twinValueB);
    }

    NonNegativeValidator validator;
    ClampTo100 clamp;
    int clamped = 10;
    int memory = 4096;
    std::string features = "avx avx2 fma";
    bool headless = false;
    int detail = 1;
    int doubledA = 0;
    int doubledB = 0;
    int locked = 5;
    int twinValueA = 1;
    int twinValueB = 2;
    Parameter::Color tint{};
    float scale = 1.0f;
    // The lists come after the values and validators because members are destroyed in reverse
    // order: root goes first, then the lists it holds, and last the variables whose addresses they
    // were given.
    ParameterList graphics;
    ParameterList system;
    ParameterList twinA;
    ParameterList twinB;
    ParameterList root;
};

// Keeps the order of the errors and yields an empty vector when there are none, so that one
// comparison checks number, order, line and wording.
std::vector<std::string> Messages(const ProfileOutcome& outcome)
{
    std::vector<std::string> messages;
    for (const auto& error : outcome.errors)
        messages.push_back(FormatProfileError(error));
    return messages;
}

TEST(Profile, SetsNamedParametersAndLeavesTheOthers)
{
    Lists lists;
    // One line ends in CRLF and the others in LF, so mixed line ends have to work within one text.
    const ProfileOutcome outcome = ApplyProfileText(
        "; comments start with ; or #\n"
        "# like this\r\n"
        "[profile]\n"
        "name = Studio Suite 2027\n"
        "description = What the 2027 release needs   ; after a blank: a comment\n"
        "[System]                  ; names compare without case\n"
        "minimummemorymib = 8192   ; a parameter's name = its value as text\n"
        "RecommendedX86Features = \"avx2; #fma \\\"x\\\"\"  # quoted: keeps ; # and blanks\n"
        "Headless = yes\n"
        "Detail=high\n"
        "[system.graphics]\n"
        "MinimumScale = 1.25\n",
        "studio.ini", lists.root);
    EXPECT_TRUE(outcome.errors.empty()) << ::testing::PrintToString(Messages(outcome));
    EXPECT_EQ(outcome.name, "Studio Suite 2027");
    EXPECT_EQ(outcome.description, "What the 2027 release needs");
    EXPECT_EQ(lists.memory, 8192);
    EXPECT_EQ(lists.features, "avx2; #fma \"x\"");
    EXPECT_TRUE(lists.headless);
    // Choices count from zero in the order of "low;medium;high;", so high is 2.
    EXPECT_EQ(lists.detail, 2);
    // 1.25 has an exact binary form, which makes the comparison without a tolerance sound.
    EXPECT_EQ(lists.scale, 1.25f);
    EXPECT_EQ(lists.locked, 5);

    // A ';' or '#' that does not follow a blank is part of the value.
    Lists second;
    EXPECT_TRUE(ApplyProfileText("[system]\nRecommendedX86Features = a#b;c\n", "p", second.root).errors.empty());
    EXPECT_EQ(second.features, "a#b;c");
}

TEST(Profile, AListAppendedAgainIsOneAndOfListsSharingANameTheLastIsSet)
{
    Lists lists;
    const ProfileOutcome outcome =
        ApplyProfileText("[system]\nMinimumMemoryMiB = 8192\n[twin]\nValue = 7\n[SYSTEM.graphics]\nMinimumScale = 2\n",
                         "p.ini", lists.root);
    EXPECT_TRUE(outcome.errors.empty()) << ::testing::PrintToString(Messages(outcome));
    EXPECT_EQ(lists.memory, 8192);
    EXPECT_EQ(lists.scale, 2.0f);
    EXPECT_EQ(lists.twinValueA, 1);  // the earlier list of the name is left alone
    EXPECT_EQ(lists.twinValueB, 7);
}

TEST(Profile, EveryErrorIsReportedWithItsLineAndNothingIsChanged)
{
    // The errors are the complete expected list: a further message fails the case as much as a
    // missing one.
    struct Case
    {
        const char* text;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"MinimumMemoryMiB = 1\n", {"p.ini:1: the entry 'MinimumMemoryMiB' is outside a section; put it below a [list]"}},
        {"[system\n", {"p.ini:1: malformed section header: no closing ']'"}},
        {"[ ]\n", {"p.ini:1: malformed section header: no list name between '[' and ']'"}},
        {"[system] x\n", {"p.ini:1: malformed section header: text after ']'"}},
        // Entries below a header that is not understood are not taken for the list above it.
        {"[system]\nHeadless = yes\n[graphics\nNoSuchThing = 1\n", {"p.ini:3: malformed section header: no closing ']'"}},
        {"[system]\nMinimumMemoryMiB\n", {"p.ini:2: malformed line: expected 'name = value' or '[list]'"}},
        {"[system]\n = 5\n", {"p.ini:2: malformed line: no parameter name before '='"}},
        {"[system]\nRecommendedX86Features = \"avx\n", {"p.ini:2: malformed value: no closing '\"'"}},
        {"[system]\nRecommendedX86Features = \"avx\" fma\n", {"p.ini:2: malformed value: text after the closing '\"'"}},
        {"[system]\nRecommendedX86Features = avx\rfma\r\n", {"p.ini:2: malformed line: a carriage return inside the line"}},
        {"[sytem]\nMinimumMemoryMiB = 1\n", {"p.ini:1: unknown list 'sytem' (lists: system, Twin)"}},
        {"[system.gfx]\n", {"p.ini:1: unknown list 'gfx' in list 'system' (lists: graphics)"}},
        {"[system]\nMinimumMemory = 1\n", {"p.ini:2: unknown parameter 'MinimumMemory' in list 'system'"}},
        {"[system]\nDoubled = 1\n", {"p.ini:2: the parameter name 'Doubled' occurs 2 times in list 'system' and cannot be addressed"}},
        {"[system]\ngraphics = 1\n", {"p.ini:2: 'graphics' is a list; address it as [system.graphics]"}},
        {"[system]\nMinimumMemoryMiB = 1\n\n[system]\nminimummemorymib = 2\n",
         {"p.ini:5: the key 'minimummemorymib' is given twice in [system] (first on line 2)"}},
        {"[profile]\nname = a\nname = b\nvendor = c\n",
         {"p.ini:3: the key 'name' is given twice in [profile] (first on line 2)",
          "p.ini:4: unknown key 'vendor' in [profile] (keys: name, description)"}},
        {"[system]\nMinimumMemoryMiB = 8192 MiB\n", {"p.ini:2: the value '8192 MiB' of 'MinimumMemoryMiB' is not a whole decimal number"}},
        {"[system]\nHeadless = on\n", {"p.ini:2: the value 'on' of 'Headless' is not true, false, yes, no, 1 or 0"}},
        {"[system]\nDetail = ultra\n", {"p.ini:2: the value 'ultra' of 'Detail' is not one of its choices: low, medium, high"}},
        {"[system.graphics]\nMinimumScale = big\n", {"p.ini:2: the value 'big' of 'MinimumScale' is not a number"}},
        {"[system]\nMinimumMemoryMiB = -1\n", {"p.ini:2: the value '-1' of 'MinimumMemoryMiB' is refused; it keeps '4096'"}},
        {"[system]\nLocked = 6\n", {"p.ini:2: the value '6' of 'Locked' is refused (the parameter is read-only); it keeps '5'"}},
        {"[system]\nTint = red\n", {"p.ini:2: 'Tint' is a colour and cannot be set from a profile"}},
        // A refusal after accepted values: those are put back.
        {"[system]\nMinimumMemoryMiB = 8192\nHeadless = true\nDetail = low\nMinimumMemoryMiB2 = 1\n",
         {"p.ini:5: unknown parameter 'MinimumMemoryMiB2' in list 'system'"}},
        {"[system]\nMinimumMemoryMiB = 8192\nClamped = 150\n", {"p.ini:3: the value '150' of 'Clamped' is refused; it keeps '10'"}},
        {"[system]\nMinimumMemoryMiB = 8192\nHeadless = true\nDetail = low\nLocked = 1\n",
         {"p.ini:5: the value '1' of 'Locked' is refused (the parameter is read-only); it keeps '5'"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Fresh lists for each case, so that a value left behind by one failure cannot affect the
        // next case.
        Lists lists;
        const std::string before = lists.State();
        EXPECT_EQ(Messages(ApplyProfileText(c.text, "p.ini", lists.root)), c.errors);
        // Matters most where valid lines come before the bad one: MinimumMemoryMiB = 8192 followed
        // by a refused entry must end at 4096 again.
        EXPECT_EQ(lists.State(), before);
    }
}

TEST(Profile, WrittenProfileReadsBackWithoutAChange)
{
    Lists changed;
    changed.memory = 12345;
    // Holds what an unquoted value would lose or misread: outer blanks, a '#' after a blank,
    // quotes and a backslash. It survives only if the writer quotes and escapes just as the reader
    // undoes it.
    changed.features = "  padded; #semicolon \"quoted\" back\\slash ";
    changed.headless = true;
    changed.detail = 2;
    // 0.1f is not exactly 0.1; the writer is expected to give the short text 0.1 and not the
    // digits of the stored value.
    changed.scale = 0.1f;
    const std::string text = WriteProfileText(changed.root, "Mine", "Written by a test ; not a comment");
    // The description needs its quotes because " ;" would otherwise start a comment and cut it;
    // the plain name goes without.
    EXPECT_NE(text.find("[profile]\nname = Mine\ndescription = \"Written by a test ; not a comment\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("; Memory below which it fails, MiB\nMinimumMemoryMiB = 12345\n"), std::string::npos) << text;
    // Behind a ';' the reader skips the line. As a real entry it would be refused for being
    // read-only, and the whole profile with it.
    EXPECT_NE(text.find("; Locked = 5   (read-only)\n"), std::string::npos) << text;
    // One section per name: the last list of a name, which a profile sets.
    EXPECT_NE(text.find("\n[Twin]\nValue = 2\n"), std::string::npos) << text;
    // The search is case-sensitive, so this rules out the earlier list while [Twin] is present.
    EXPECT_EQ(text.find("[twin]"), std::string::npos) << text;
    // The first and the last occurrence coincide, so the section is not repeated although root
    // holds the list twice.
    EXPECT_EQ(text.find("[system]"), text.rfind("[system]")) << text;
    EXPECT_NE(text.find("[system.graphics]\nMinimumScale = 0.1\n"), std::string::npos) << text;

    // Applied to lists with other values it restores every value; applied to the lists it was
    // written from it changes nothing.
    Lists other;
    // These lists start from the defaults, for example 4096 for memory, so the 12345 compared
    // below can only come from the text.
    const ProfileOutcome outcome = ApplyProfileText(text, "written.ini", other.root);
    EXPECT_TRUE(outcome.errors.empty()) << ::testing::PrintToString(Messages(outcome)) << text;
    EXPECT_EQ(other.State(), changed.State());
    EXPECT_EQ(outcome.name, "Mine");
    EXPECT_EQ(outcome.description, "Written by a test ; not a comment");
    const std::string state = changed.State();
    EXPECT_TRUE(ApplyProfileText(text, "written.ini", changed.root).errors.empty());
    EXPECT_EQ(changed.State(), state);
    // Writing again after reading back must give the same text, character for character.
    EXPECT_EQ(WriteProfileText(changed.root, "Mine", "Written by a test ; not a comment"), text);
}

TEST(Profile, FileIsReadWholeOrReportedAsUnreadable)
{
    TemporaryDirectory folder;
    const std::string path = (folder.Path() / "game.ini").string();
    // Binary mode keeps the CRLF ends as written on Windows too. The temporary stream closes at
    // the end of this statement, so the file is complete before it is read.
    std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF[system]\r\nMinimumMemoryMiB = 16384\r\nHeadless = x\r\n";
    Lists lists;
    EXPECT_EQ(Messages(Detection::ApplyProfileFile(path, lists.root)),
              std::vector<std::string>{path + ":3: the value 'x' of 'Headless' is not true, false, yes, no, 1 or 0"});
    EXPECT_EQ(lists.memory, 4096);
    // A missing file and a directory give the same message, which has no line number because no
    // line was read.
    for (const std::string& unreadable : {(folder.Path() / "missing.ini").string(), folder.Path().string()})
    {
        EXPECT_EQ(Messages(Detection::ApplyProfileFile(unreadable, lists.root)),
                  std::vector<std::string>{unreadable + ": cannot be read (no such file, or not a file)"});
    }
}
}  // namespace
