// Values given as text: strict conversion per parameter type, then the parameter's own change
// protocol, whose silent vetoes show only when the value is read back.
#include "detectionapi/parameters/DoubleZeroString.h"
#include "detectionapi/parameters/Parameter.h"
#include "detectionapi/parameters/ParameterConversion.h"
#include "detectionapi/parameters/ParameterList.h"

#include "NonNegativeValidator.h"
#include "../support/ProcessLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <stdexcept>
#include <string>

using Detection::GetParameterText;
using Detection::ParameterTextResult;
using Detection::SetParameterFromText;

namespace
{
// One parameter of every type, bound to variables of its own.
struct Parameters
{
    // Only Int gets a validator and only Fixed is read-only, so Refused can arise in two distinct
    // ways. The short forms used for the other plain types make writable parameters.
    Parameters()
    {
        // Dynamic is given a pointer to this object rather than a copy of the texts, so it must
        // live as long as the list. Index 0 is "low" and index 1 is "high".
        choices.Add("low");
        choices.Add("high");
        list.AddParameterInt(1, "Int", "", &integer, &validator);
        list.AddParameterFloat(2, "Float", "", &number, nullptr);
        list.AddParameterBool(3, "Bool", "", &flag, nullptr);
        list.AddParameterString(4, "Text", "", &text, nullptr);
        list.AddParameterEnum(5, "Enum", "", "small;medium;large;", &selected, nullptr);
        list.AddParameterDynamicList(6, "Dynamic", "Dynamic", "", &choices, &dynamic, nullptr, false, true);
        // The last two arguments are read-only and visible, in that order.
        list.AddParameterInt(7, "Fixed", "Fixed", "", &fixed, nullptr, true, true);
        list.AddParameterColor(8, "Colour", "", &colour, Parameter::Color::ColorFormat(0), nullptr);
        list.AddParameterFile(9, "File", "", "*.ini", &file, nullptr);
    }

    // Linear search by name. A misspelt name throws, which fails the test with the name in the
    // message instead of dereferencing a null pointer. The casts bridge the unsigned count and the
    // signed position that GetParameter takes.
    Parameter& Named(const std::string& name)
    {
        for (unsigned int i = 0; i < list.GetNumParameters(); ++i)
            if (name == list.GetParameter(static_cast<int>(i))->GetName())
                return *list.GetParameter(static_cast<int>(i));
        throw std::runtime_error("no parameter " + name);
    }

    // The parameter's value in its profile form, for comparing.
    std::string Text(const std::string& name)
    {
        std::string value = "<none>";
        GetParameterText(Named(name), value);
        return value;
    }

    NonNegativeValidator validator;
    // The starting values below are what the rejected cases expect to read back, such as 7 for
    // Int, 1.5 for Float and "small" for Enum at index 0. Changing one means changing those rows
    // too.
    int integer = 7;
    float number = 1.5f;
    bool flag = false;
    std::string text = "abc";
    int selected = 0;
    DoubleZeroString choices;
    int dynamic = 0;
    int fixed = 3;
    Parameter::Color colour{};
    std::string file = "a.ini";
    // Declared last so that it is destroyed first, while the variables, the choices and the
    // validator its parameters point to still exist.
    ParameterList list;
};

TEST(ParameterConversion, TextIsConvertedStrictlyAndReadBackThroughTheChangeProtocol)
{
    struct Case
    {
        const char* parameter;
        // A std::string and not a char pointer, so that the Text case with a zero byte in the
        // middle keeps its full length of 3.
        std::string input;
        ParameterTextResult result;
        const char* valueAfter;  // in the profile form
    };
    // Malformed means the text is no value of the type; Refused means it converted but the
    // parameter did not take it. So "-1" is Refused for Int, while "2147483648", one above the
    // largest 32-bit int, is Malformed and is not clamped to 2147483647.
    const Case cases[] = {
        {"Int", "8192", ParameterTextResult::Set, "8192"},
        {"Int", "+12", ParameterTextResult::Set, "12"},
        {"Int", "0", ParameterTextResult::Set, "0"},
        {"Int", "2147483647", ParameterTextResult::Set, "2147483647"},
        {"Int", "8192 MiB", ParameterTextResult::Malformed, "7"},  // the registry's scan would read 8192
        {"Int", "0x10", ParameterTextResult::Malformed, "7"},
        {"Int", "", ParameterTextResult::Malformed, "7"},
        {"Int", " 5", ParameterTextResult::Malformed, "7"},
        {"Int", "+-5", ParameterTextResult::Malformed, "7"},
        {"Int", "1.0", ParameterTextResult::Malformed, "7"},
        {"Int", "2147483648", ParameterTextResult::Malformed, "7"},
        {"Int", "-1", ParameterTextResult::Refused, "7"},  // the validator's silent veto
        {"Fixed", "4", ParameterTextResult::Refused, "3"},  // read-only
        {"Fixed", "3", ParameterTextResult::Set, "3"},      // holds what was asked for
        {"Float", "2.25", ParameterTextResult::Set, "2.25"},
        {"Float", "-1e3", ParameterTextResult::Set, "-1000"},
        {"Float", ".5", ParameterTextResult::Set, "0.5"},
        {"Float", "2,5", ParameterTextResult::Malformed, "1.5"},
        {"Float", "inf", ParameterTextResult::Malformed, "1.5"},
        {"Float", "nan", ParameterTextResult::Malformed, "1.5"},
        {"Float", "1e", ParameterTextResult::Malformed, "1.5"},
        {"Float", "1e999", ParameterTextResult::Malformed, "1.5"},
        {"Bool", "true", ParameterTextResult::Set, "true"},
        {"Bool", "YES", ParameterTextResult::Set, "true"},
        {"Bool", "1", ParameterTextResult::Set, "true"},
        {"Bool", "maybe", ParameterTextResult::Malformed, "false"},
        {"Bool", "2", ParameterTextResult::Malformed, "false"},
        {"Text", "avx avx2 fma", ParameterTextResult::Set, "avx avx2 fma"},
        {"Text", "", ParameterTextResult::Set, ""},
        {"Text", std::string("a\0b", 3), ParameterTextResult::Malformed, "abc"},
        {"File", "b.ini", ParameterTextResult::Set, "b.ini"},
        {"Enum", "large", ParameterTextResult::Set, "large"},
        {"Enum", "Large", ParameterTextResult::Malformed, "small"},  // a choice is its exact text
        {"Enum", "2", ParameterTextResult::Malformed, "small"},      // not its index
        {"Dynamic", "high", ParameterTextResult::Set, "high"},
        {"Dynamic", "medium", ParameterTextResult::Malformed, "low"},
        {"Colour", "#ffffff", ParameterTextResult::NotSettable, "<none>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.parameter) + " <- '" + c.input + "'");
        // A new set for each case, so a value stored by one row cannot pass for the starting value
        // of the next.
        Parameters fresh;
        // The write must come before the read-back below: the result tells what was reported, the
        // text what the variable really holds.
        EXPECT_EQ(SetParameterFromText(fresh.Named(c.parameter), c.input), c.result);
        EXPECT_EQ(fresh.Text(c.parameter), c.valueAfter);
    }
}

TEST(ParameterConversion, ProfileFormReadsBackToTheSameValue)
{
    Parameters p;
    // Refers to the variable behind the Float parameter. Writing through it bypasses the change
    // protocol, and the parameter sees the new value at once because it is bound to this address.
    auto& number = p.number;
    const auto Named = [&](const char* name) -> Parameter& { return p.Named(name); };
    const auto Text = [&](const char* name) { return p.Text(name); };
    // Floats whose shortest decimal form needs care, and texts a profile must keep as they are.
    for (const float value : {0.1f, 1.0f / 3.0f, 16777217.0f, -0.0f, 1e-38f, 3.4028235e38f})
    {
        // 16777217 is 2^24 + 1, which a float cannot hold, so 16777216 is stored. 1e-38 is below
        // the smallest normal float, and 3.4028235e38 is the largest finite one.
        number = value;
        std::string written;
        ASSERT_TRUE(GetParameterText(Named("Float"), written));
        // Overwrites the value so that a conversion which reports Set without storing anything is
        // caught.
        number = 42.0f;
        ASSERT_EQ(SetParameterFromText(Named("Float"), written), ParameterTextResult::Set) << written;
        // Compares bytes because -0.0f == 0.0f is true, so a lost sign would pass an ordinary
        // comparison.
        EXPECT_EQ(std::memcmp(&number, &value, sizeof value), 0) << written;
    }
    p.flag = true;
    EXPECT_EQ(Text("Bool"), "true");
    // The variable holds a zero-based index into "small;medium;large;", so 2 gives "large".
    p.selected = 2;
    EXPECT_EQ(Text("Enum"), "large");
    p.selected = 9;  // no choice selected: nothing would select this state again
    std::string unchanged = "kept";
    EXPECT_FALSE(GetParameterText(Named("Enum"), unchanged));
    EXPECT_EQ(unchanged, "kept");
}

TEST(ParameterConversion, NumbersReadTheSameUnderAnyLocale)
{
    Parameters p;
    const auto Named = [&](const char* name) -> Parameter& { return p.Named(name); };
    // A German locale writes "2,5"; a profile means the same on every machine.
    ParameterTextResult point{};
    // The results are kept in variables outside the block and checked after it, when the
    // ProcessLocale object is gone, so the locale surrounds the conversions alone.
    ParameterTextResult comma{};
    std::string written;
    {
        // Must stay a named local: a temporary would be destroyed at the end of this statement,
        // before the conversions run.
        const ProcessLocale german(kGerman);
        if (!german.Active())
            GTEST_SKIP() << "no German locale on this machine, and none could be made";
        point = SetParameterFromText(Named("Float"), "2.5");
        // Uses another number than the line above, so if the comma were accepted the text read
        // next would not be "2.5".
        comma = SetParameterFromText(Named("Float"), "3,5");
        // Read while the locale is still active, because writing a number must not pick up the
        // decimal comma either.
        GetParameterText(Named("Float"), written);
    }
    EXPECT_EQ(point, ParameterTextResult::Set);
    EXPECT_EQ(comma, ParameterTextResult::Malformed);
    EXPECT_EQ(written, "2.5");
}
}  // namespace
