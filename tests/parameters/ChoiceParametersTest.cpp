// The choice parameters: parsing the choice text, the selected choice as value and text, the
// descriptions, and the creator-owned list of a dynamic list.
#include "RecordingObserver.h"

#include "detectionapi/parameters/DoubleZeroString.h"
#include "detectionapi/parameters/ParameterDynamicList.h"
#include "detectionapi/parameters/ParameterEnum.h"
#include "detectionapi/parameters/ParameterInt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Log = std::vector<std::string>;
using Texts = std::vector<std::string>;

namespace
{
// The text is set to "junk" before each call, so a choice that GetChoiceAt fails to write, an
// empty one above all, cannot pass for a correct result.
Texts ChoicesOf(const ParameterEnum& parameter)
{
    Texts texts;
    for (unsigned int i = 0; i < parameter.GetChoiceCount(); ++i)
    {
        std::string text = "junk";
        parameter.GetChoiceAt(text, i);
        texts.push_back(text);
    }
    return texts;
}

// Goes by the count and not by the first empty text, so that empty entries in the middle are seen
// too.
Texts EntriesOf(const DoubleZeroString& list)
{
    Texts texts;
    for (unsigned int i = 0; i < list.GetCount(); ++i)
        texts.push_back(list.Get(i));
    return texts;
}

// The text starts with other content, because an index without a choice has to clear it and not
// just leave it alone.
std::string DisplayOf(const Parameter& parameter)
{
    std::string text = "previous content";
    parameter.GetDisplayValue(text);
    return text;
}

DoubleZeroString ListOf(const Texts& texts)
{
    DoubleZeroString list;
    for (const std::string& text : texts)
        list.Add(text.c_str());
    return list;
}
}

TEST(ParameterEnum, ParsesEveryChoiceTerminatedBySemicolon)
{
    // A choice counts once its semicolon is reached: "red;green;blue" loses "blue", and "single"
    // gives no choice at all. Two semicolons in a row hold an empty choice between them, and ";"
    // alone is one empty choice.
    const struct
    {
        const char* text;
        Texts choices;
    } rows[] = {
        {"red;green;blue;", {"red", "green", "blue"}},
        {"red;green;blue", {"red", "green"}},
        {"", {}},
        {"single", {}},
        {"single;", {"single"}},
        {"red;;blue;", {"red", "", "blue"}},
        {";", {""}},
        {"a b;c d;", {"a b", "c d"}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.text);
        // Index 0 is used in every row, also in those that end up with no choice, so building a
        // parameter does not depend on the index being in range.
        int variable = 0;
        auto parameter = MakeParameter<ParameterEnum>(std::string(row.text), &variable);
        EXPECT_EQ(ChoicesOf(*parameter), row.choices);
        EXPECT_EQ(parameter->Type(), ParameterTypeEnum);
        EXPECT_FALSE(parameter->DescriptionsAvailable());
        EXPECT_EQ(parameter->GetDescription(0), "");
    }
}

TEST(ParameterEnum, GetChoicesReplacesTheListAndKeepsEmptyChoices)
{
    int variable = 0;
    auto parameter = MakeParameter<ParameterEnum>(std::string("red;;blue;"), &variable);
    // Five old entries against three new ones, so any that were left behind would show at the end.
    DoubleZeroString target = ListOf({"old", "entries", "here", "and", "more"});

    parameter->GetChoices(target);

    EXPECT_EQ(EntriesOf(target), (Texts{"red", "", "blue"}));
}

TEST(ParameterEnum, DisplaysTheSelectedChoiceAndStoresAnyIndex)
{
    // The parameter works on this variable through its pointer, so the changes made to it directly
    // below are seen without any call to SetValue.
    int variable = 1;
    auto parameter = MakeParameter<ParameterEnum>(std::string("low;medium;high;"), &variable);
    EXPECT_EQ(DisplayOf(*parameter), "medium");

    // Valid indices are 0 to 2. One past the end and a negative index both display an empty text.
    variable = 3;
    EXPECT_EQ(DisplayOf(*parameter), "");
    variable = -1;
    EXPECT_EQ(DisplayOf(*parameter), "");

    Log log;
    RecordingObserver observer("o", log);
    parameter->AddObserver(&observer);
    // 5 is stored as it is although there are three choices. The observers are asked for
    // permission first, may then translate the value, and hear of the change last.
    parameter->SetValue(5);
    EXPECT_EQ(variable, 5);
    EXPECT_EQ(log, (Log{"o:allow", "o:translate", "o:changed"}));

    std::string text = "junk";
    parameter->GetChoiceAt(text, 7);
    EXPECT_EQ(text, "");
}

TEST(ParameterEnum, FromAListCopiesTheChoicesWithoutDescriptions)
{
    DoubleZeroString source = ListOf({"x", "y"});
    int variable = 0;
    auto parameter = MakeParameter<ParameterEnum>(source, &variable);
    source.Add("z");  // the parameter owns its own copy

    EXPECT_EQ(ChoicesOf(*parameter), (Texts{"x", "y"}));
    EXPECT_FALSE(parameter->DescriptionsAvailable());
    EXPECT_EQ(parameter->GetDescription(0), "");
}

TEST(ParameterEnum, FromVectorsPairsEveryChoiceWithItsDescription)
{
    int variable = 0;
    auto parameter = MakeParameter<ParameterEnum>(Texts{"fast", "safe"}, Texts{"Runs quickly", "Checks all"}, &variable);

    EXPECT_EQ(ChoicesOf(*parameter), (Texts{"fast", "safe"}));
    EXPECT_TRUE(parameter->DescriptionsAvailable());
    EXPECT_EQ(parameter->GetDescription(1), "Checks all");
    EXPECT_EQ(parameter->GetDescription(2), "");
    const char* all = parameter->GetAllDescriptions();
    // Each description ends with a NUL and one more closes the list: 12 + 1 for "Runs quickly", 10
    // + 1 for "Checks all" and the last 1 make 25 bytes.
    const char expected[] = "Runs quickly\0Checks all\0";  // the literal adds the closing NUL
    // Both strings are built with an explicit length, since a plain C string comparison would end
    // at the first NUL and miss the second description.
    EXPECT_EQ(std::string(all, sizeof expected), std::string(expected, sizeof expected));
}

TEST(ParameterEnum, ShortDescriptionVectorsGiveEmptyDescriptions)
{
    int variable = 0;
    // Three choices with one description: the number of choices decides, and the missing
    // descriptions are empty.
    auto parameter = MakeParameter<ParameterEnum>(Texts{"a", "b", "c"}, Texts{"first"}, &variable);
    EXPECT_EQ(parameter->GetChoiceCount(), 3u);
    EXPECT_TRUE(parameter->DescriptionsAvailable());
    EXPECT_EQ(parameter->GetDescription(0), "first");
    EXPECT_EQ(parameter->GetDescription(1), "");
    EXPECT_EQ(parameter->GetDescription(2), "");

    auto none = MakeParameter<ParameterEnum>(Texts{"a", "b"}, Texts{}, &variable);
    EXPECT_EQ(none->GetChoiceCount(), 2u);
    EXPECT_EQ(none->GetDescription(1), "");

    // Without a choice there is nothing to describe, so descriptions count as not available.
    auto empty = MakeParameter<ParameterEnum>(Texts{}, Texts{}, &variable);
    EXPECT_EQ(empty->GetChoiceCount(), 0u);
    EXPECT_FALSE(empty->DescriptionsAvailable());
}

TEST(ParameterEnum, ValueCopyTakesTheIndexButNotTheChoices)
{
    int source = 2, target = 0, number = 1;
    auto from = MakeParameter<ParameterEnum>(std::string("a;b;c;"), &source);
    auto to = MakeParameter<ParameterEnum>(std::string("x;y;z;"), &target);
    auto integer = MakeParameter<ParameterInt>(&number);

    // The cast selects the assignment of the base class, which copies the value alone. Without it
    // the assignment of ParameterEnum would run and take the choices along. The integer holds 1, a
    // valid index here, so a copy across types would show.
    static_cast<Parameter&>(*to) = *integer;  // another type: nothing
    EXPECT_EQ(target, 0);
    static_cast<Parameter&>(*to) = *from;
    EXPECT_EQ(target, 2);
    // Index 2 came from the source, whose choice is "c", but it is looked up in the target's own
    // choices.
    EXPECT_EQ(DisplayOf(*to), "z");
}

TEST(ParameterEnum, CopiesAndOwnClassAssignmentCarryTheChoices)
{
    int first = 0, second = 1;
    auto source = MakeParameter<ParameterEnum>(Texts{"a", "b"}, Texts{"da", "db"}, &first);
    auto copy = MakeParameter<ParameterEnum>(*source);
    EXPECT_EQ(ChoicesOf(*copy), (Texts{"a", "b"}));
    EXPECT_EQ(copy->GetDescription(1), "db");
    // The copy works on the same variable as its source, so a value set through one is seen by the
    // other, and that variable has to outlive both.
    EXPECT_EQ(copy->GetVariablePointer(), &first);

    auto target = MakeParameter<ParameterEnum>(std::string("x;"), &second);
    target->SetName("kept");
    *target = *source;
    EXPECT_EQ(ChoicesOf(*target), (Texts{"a", "b"}));
    EXPECT_EQ(target->GetDescription(0), "da");
    // Assignment between two ParameterEnum objects moves the target to the source's variable and
    // replaces its choices and descriptions, yet the name stays.
    EXPECT_EQ(target->GetVariablePointer(), &first);
    EXPECT_STREQ(target->GetName(), "kept");
}

TEST(ParameterEnum, UntypedAccessUsesTheIndexBytes)
{
    int variable = 1;
    auto parameter = MakeParameter<ParameterEnum>(std::string("a;b;c;"), &variable);
    int read = 0;
    // The index goes into the caller's memory as raw bytes, so the pointer has to lead to an int.
    parameter->GetValue(&read, 0);
    EXPECT_EQ(read, 1);
    const int written = 2;
    // Passing an address and not a number selects the untyped form, which reads the index from
    // there.
    parameter->SetValue(&written, 0);
    EXPECT_EQ(variable, 2);
}

TEST(ParameterDynamicList, ReadsTheCreatorsListAsItIsNow)
{
    // The parameter gets a pointer to this list and takes no copy, so the list has to live as long
    // as the parameter is used.
    DoubleZeroString choices = ListOf({"one", "two"});
    int variable = 1;
    auto parameter = MakeParameter<ParameterDynamicList>(&choices, &variable);
    EXPECT_EQ(parameter->Type(), ParameterTypeDynamicList);
    EXPECT_EQ(parameter->GetChoiceCount(), 2u);
    EXPECT_EQ(DisplayOf(*parameter), "two");

    // Added after the parameter was made: the count grows to 3, and index 2 now has a text.
    choices.Add("three");
    variable = 2;
    EXPECT_EQ(parameter->GetChoiceCount(), 3u);
    EXPECT_EQ(DisplayOf(*parameter), "three");
    variable = 3;
    EXPECT_EQ(DisplayOf(*parameter), "");

    std::string text = "junk";
    parameter->GetChoiceAt(text, 0);
    EXPECT_EQ(text, "one");
    DoubleZeroString copy = ListOf({"stale"});
    parameter->GetChoices(copy);
    EXPECT_EQ(EntriesOf(copy), (Texts{"one", "two", "three"}));
    // Source and target are one object here, so clearing the target before copying would lose
    // every entry.
    parameter->GetChoices(choices);  // the creator's own list: unchanged
    EXPECT_EQ(EntriesOf(choices), (Texts{"one", "two", "three"}));
}

TEST(ParameterDynamicList, SetChoicesReplacesTheListEvenWhenReadOnlyAndOnlyReportsTheChange)
{
    DoubleZeroString choices = ListOf({"old"});
    // Index 4 fits neither the old list nor the new one, which shows that replacing the choices
    // does not adjust the index.
    int variable = 4;
    auto parameter = MakeParameter<ParameterDynamicList>(&choices, &variable);
    parameter->SetReadOnly(true);
    Log log;
    RecordingObserver observer("o", log);
    // The observer refuses changes and the parameter is read-only, but SetChoices goes ahead. It
    // asks for neither permission nor translation, so the log holds just the report of the change.
    observer.allow = false;
    parameter->AddObserver(&observer);

    parameter->SetChoices(ListOf({"x", "", "y"}));

    EXPECT_EQ(EntriesOf(choices), (Texts{"x", "", "y"}));
    EXPECT_EQ(variable, 4);
    EXPECT_EQ(log, (Log{"o:changed"}));
}

TEST(ParameterDynamicList, WritesTheIndexThroughTheProtocol)
{
    DoubleZeroString choices = ListOf({"a", "b"});
    int variable = 0;
    auto parameter = MakeParameter<ParameterDynamicList>(&choices, &variable);
    Log log;
    RecordingObserver observer("o", log);
    parameter->AddObserver(&observer);

    parameter->SetValue(9);  // not checked against the choices
    EXPECT_EQ(variable, 9);
    const int written = 1;
    parameter->SetValue(&written, 0);
    EXPECT_EQ(variable, 1);
    int read = 0;
    parameter->GetValue(&read, 0);
    EXPECT_EQ(read, 1);
    // The typed and the untyped write each run the full round of three calls; reading adds nothing
    // to the log.
    EXPECT_EQ(log, (Log{"o:allow", "o:translate", "o:changed", "o:allow", "o:translate", "o:changed"}));
}

TEST(ParameterDynamicList, ValueCopyTakesTheIndexAndLeavesTheTargetsChoices)
{
    DoubleZeroString sourceChoices = ListOf({"a", "b", "c"}), targetChoices = ListOf({"x", "y", "z"});
    int source = 2, target = 0;
    auto from = MakeParameter<ParameterDynamicList>(&sourceChoices, &source);
    auto to = MakeParameter<ParameterDynamicList>(&targetChoices, &target);
    int enumValue = 1;
    auto enumeration = MakeParameter<ParameterEnum>(std::string("p;q;"), &enumValue);

    // The enumeration holds an int index as well, with the value 1, but its type differs, so the
    // target stays at 0.
    static_cast<Parameter&>(*to) = *enumeration;  // another type: nothing
    EXPECT_EQ(target, 0);
    static_cast<Parameter&>(*to) = *from;
    EXPECT_EQ(target, 2);
    // The choices belong to the creator, so a value copy must not write into the target's list.
    EXPECT_EQ(EntriesOf(targetChoices), (Texts{"x", "y", "z"}));
}

TEST(ParameterDynamicList, CopiesShareTheCreatorsList)
{
    DoubleZeroString first = ListOf({"a"}), second = ListOf({"b", "c"});
    int firstIndex = 0, secondIndex = 0;
    auto source = MakeParameter<ParameterDynamicList>(&first, &firstIndex);
    auto copy = MakeParameter<ParameterDynamicList>(*source);
    // The entry is added after the copy was made, and the copy counts it because both parameters
    // point to the same list.
    first.Add("more");
    EXPECT_EQ(copy->GetChoiceCount(), 2u);

    auto target = MakeParameter<ParameterDynamicList>(&second, &secondIndex);
    *target = *source;
    EXPECT_EQ(target->GetChoiceCount(), 2u);
    // After the assignment the target works on the source's variable and no longer on secondIndex.
    EXPECT_EQ(target->GetVariablePointer(), &firstIndex);
}
