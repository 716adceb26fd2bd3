// The parameter list: creating parameters for callers, look-ups, observers reaching every depth,
// value copy by ID, the shared placeholders and the order of destruction.
#include "RecordingObserver.h"

#include "detectionapi/parameters/DoubleZeroString.h"
#include "detectionapi/parameters/IParameterListObserver.h"
#include "detectionapi/parameters/ParameterEnum.h"
#include "detectionapi/parameters/ParameterFile.h"
#include "detectionapi/parameters/ParameterInt.h"
#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/parameters/ParameterParameterList.h"
#include "detectionapi/parameters/ParameterValidator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

using Log = std::vector<std::string>;

// Copy assignment stays available and means something else: it copies values between parameters
// that both lists already have, as the ValueCopy tests show.
static_assert(!std::is_copy_constructible<ParameterList>::value, "a copy would own the same parameters twice");

namespace
{
// Reaches the protected placeholder look-up of any list through a member pointer.
struct DummyAccess : ParameterList
{
    // Naming the member through DummyAccess satisfies the protected access check, yet the
    // resulting pointer has type member of ParameterList, so it can be applied to any list.
    // Calling list.GetDummyParameter directly would not compile here, and no DummyAccess object is
    // ever made.
    static Parameter* Get(ParameterList& list, unsigned int type) { return (list.*(&DummyAccess::GetDummyParameter))(type); }
};

// A validator that records what it is told, to show it is the parameter's observer.
class RecordingValidator : public ParameterValidator
{
public:
    // Keeps a reference, so the log must be declared before the validator and outlive it.
    explicit RecordingValidator(Log& log) : m_Log(log) {}
    void NotifyParameterChanged(Parameter* parameter, unsigned int) override
    {
        // The prefix sets these entries apart from those of a RecordingObserver sharing the same
        // log, which makes the order of the two visible.
        m_Log.push_back(std::string("validator:") + parameter->GetName());
    }

private:
    Log& m_Log;
};

// Records the destruction of a list and can run a check at that very moment, while the list is
// still being torn down and its state can be inspected.
class RecordingListObserver : public IParameterListObserver
{
public:
    RecordingListObserver(std::string name, Log& log, std::function<void(ParameterList*)> check = nullptr)
        : m_Name(std::move(name)), m_Log(log), m_Check(std::move(check))
    {
    }
    void NotifyParameterListDestroyed(ParameterList* list) override
    {
        // Logged before the check runs, so the check already finds this entry in the log. A null
        // check is skipped.
        m_Log.push_back(m_Name + ":destroyed");
        if (m_Check)
            m_Check(list);
    }

private:
    std::string m_Name;
    Log& m_Log;
    std::function<void(ParameterList*)> m_Check;
};

// An integer parameter that records its own deletion.
class LoggedDeletionParameter : public ParameterInt
{
public:
    // The base constructor takes just the variable; the name is set afterwards and is what the
    // deletion entry shows.
    LoggedDeletionParameter(int* variable, std::string name, Log& log) : ParameterInt(variable), m_Log(log)
    {
        SetName(std::move(name));
    }

protected:
    // Protected, so such an object cannot live on the stack or be deleted directly by a test: it
    // is made with new and handed to a list. GetName still works here because the base part is
    // destroyed after this body has run.
    ~LoggedDeletionParameter() override { m_Log.push_back(std::string("deleted:") + GetName()); }

private:
    Log& m_Log;
};

// The cast is unchecked, so the caller must pass a nested-list parameter. The result starts as
// null, which is what a caller gets if no pointer is written.
ParameterList* NestedListOf(Parameter* parameter)
{
    ParameterList* list = nullptr;
    static_cast<ParameterParameterList*>(parameter)->GetValue(list);
    return list;
}
}

TEST(ParameterList, NewListHasDefaultsAndTheSharedPlaceholders)
{
    ParameterList list;
    EXPECT_EQ(list.GetName(), "noname");
    EXPECT_EQ(list.GetDisplayName(), "noname");
    EXPECT_EQ(list.GetDescription(), "");
    EXPECT_EQ(list.GetNumParameters(), 0u);
    EXPECT_EQ(list.GetParameter(0), nullptr);
    EXPECT_EQ(list.FindParameter(0xFFFFFFFFu), nullptr);
    EXPECT_EQ(ParameterList::ParameterListImplementationVersion(), 3);

    ParameterList other;
    // Types 8 and 11 are left out because they have no placeholder; they are checked for null
    // below.
    for (unsigned int type : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 9u, 10u})
    {
        SCOPED_TRACE(type);
        Parameter* dummy = DummyAccess::Get(list, type);
        ASSERT_NE(dummy, nullptr);
        // Index 6 has no placeholder of its own: it yields the one for 5, which reports type 5.
        EXPECT_EQ(static_cast<unsigned int>(dummy->Type()), type == 6 ? 5u : type);
        // The same address from a second list shows that the placeholders are shared between lists
        // and not made per list.
        EXPECT_EQ(DummyAccess::Get(other, type), dummy);
    }
    EXPECT_EQ(DummyAccess::Get(list, 5), DummyAccess::Get(list, 6));
    EXPECT_EQ(DummyAccess::Get(list, 8), nullptr);
    EXPECT_EQ(DummyAccess::Get(list, 11), nullptr);

    // The placeholder nested-list parameter holds a placeholder list with the same entries.
    ParameterList* dummyList = NestedListOf(DummyAccess::Get(list, 9));
    ASSERT_NE(dummyList, nullptr);
    // Runs over 8 and 11 as well, where both sides are null. At 9 the match means that the
    // placeholder list's own entry is the very parameter that holds it, so code that walks down
    // through placeholders would not come to an end.
    for (unsigned int type = 0; type <= 11; ++type)
        EXPECT_EQ(DummyAccess::Get(*dummyList, type), DummyAccess::Get(list, type)) << type;
}

TEST(ParameterList, AddDummyParameterReplacesTheEntryWithoutOwningIt)
{
    int variable = 0;
    // Owned by this test and declared outside the block, so that it can be examined after the list
    // has been destroyed.
    auto replacement = MakeParameter<ParameterInt>(&variable);
    {
        ParameterList list;
        list.AddDummyParameter(0, replacement.get());
        // Index 8 is empty by default and can still be filled. The index is not checked against
        // the parameter's type: an integer parameter is accepted here.
        list.AddDummyParameter(8, replacement.get());
        EXPECT_EQ(DummyAccess::Get(list, 0), replacement.get());
        EXPECT_EQ(DummyAccess::Get(list, 8), replacement.get());
        ParameterList other;
        // The replacement belongs to the one list it was added to; another list still gets the
        // shared placeholder.
        EXPECT_NE(DummyAccess::Get(other, 0), replacement.get());
    }
    EXPECT_EQ(replacement->Type(), ParameterTypeInt);  // still alive after the list is gone
}

TEST(ParameterList, ShortFormNamesTheDisplayAndMakesAWritableVisibleParameter)
{
    Log log;
    RecordingValidator validator(log);
    RecordingObserver other("other", log);
    ParameterList list;
    int variable = 0;

    // The form without a display name and flags. The name "N" then serves as display name too, and
    // the parameter is writable and visible.
    list.AddParameterInt(4, "N", "D", &variable, &validator);

    ASSERT_EQ(list.GetNumParameters(), 1u);
    Parameter* parameter = list.GetParameter(0);
    EXPECT_EQ(parameter->Type(), ParameterTypeInt);
    EXPECT_EQ(parameter->GetParameterID(), 4u);
    EXPECT_STREQ(parameter->GetName(), "N");
    EXPECT_STREQ(parameter->GetDisplayName(), "N");
    EXPECT_STREQ(parameter->GetDescription(), "D");
    EXPECT_FALSE(parameter->IsReadOnly());
    EXPECT_TRUE(parameter->IsVisible());
    EXPECT_EQ(parameter->GetVariablePointer(), &variable);
    EXPECT_TRUE(log.empty());  // the flags were set before the validator was attached

    // Setting the value it already has still notifies the observers. Other tests use this as a
    // probe for who is registered, as it changes nothing.
    parameter->SetVisible(true);
    EXPECT_EQ(log, (Log{"validator:N"}));  // the validator is the only observer
    // Added after the validator, so it must be told after it: observers are notified in the order
    // of registration.
    parameter->AddObserver(&other);
    log.clear();
    parameter->SetVisible(true);
    EXPECT_EQ(log, (Log{"validator:N", "other:changed"}));  // and the first
}

TEST(ParameterList, EveryAddFormCreatesItsClassBoundToTheCallersVariable)
{
    Log log;
    RecordingValidator validator(log);
    ParameterList list;
    float f = 0;
    int i = 0, e1 = 0, e2 = 0, e3 = 0, d = 0;
    bool b = false;
    // Each type has its own variable, so a parameter bound to the wrong one shows up in the
    // pointer comparison below.
    std::string s, file;
    Parameter::Color c;
    DoubleZeroString choices;
    choices.Add("one");
    choices.Add("two");
    const std::vector<std::string> texts{"one", "two"}, descriptions{"first", "second"};

    // One call to an Add function and what it must produce. The call is a closure because the
    // argument lists differ from row to row.
    struct Row
    {
        ParameterType type;
        void* variable;
        // Full-form rows pass read-only true and visible false, the reverse of what the short form
        // sets. Swapped or ignored flags therefore fail in one of the two checks.
        bool fullForm;
        std::function<void()> add;
    };
    // The order matters: the checks after the loop address parameters by position, such as 8 for
    // the first File row and 16 for the DynamicList row. Insert new rows at the end or adjust
    // those positions.
    const Row rows[] = {
        {ParameterTypeFloat, &f, true, [&] { list.AddParameterFloat(1, "n", "dn", "ds", &f, &validator, true, false); }},
        {ParameterTypeFloat, &f, false, [&] { list.AddParameterFloat(1, "n", "ds", &f, &validator); }},
        {ParameterTypeInt, &i, true, [&] { list.AddParameterInt(1, "n", "dn", "ds", &i, &validator, true, false); }},
        {ParameterTypeInt, &i, false, [&] { list.AddParameterInt(1, "n", "ds", &i, &validator); }},
        {ParameterTypeBool, &b, true, [&] { list.AddParameterBool(1, "n", "dn", "ds", &b, &validator, true, false); }},
        {ParameterTypeBool, &b, false, [&] { list.AddParameterBool(1, "n", "ds", &b, &validator); }},
        {ParameterTypeString, &s, true,
         [&] { list.AddParameterString(1, "n", "dn", "ds", &s, &validator, true, false); }},
        {ParameterTypeString, &s, false, [&] { list.AddParameterString(1, "n", "ds", &s, &validator); }},
        {ParameterTypeFile, &file, true,
         [&] { list.AddParameterFile(1, "n", "dn", "ds", "*.x", &file, &validator, true, false); }},
        {ParameterTypeFile, &file, false, [&] { list.AddParameterFile(1, "n", "ds", "*.x", &file, &validator); }},
        {ParameterTypeEnum, &e1, true,
         [&] { list.AddParameterEnum(1, "n", "dn", "ds", choices, &e1, &validator, true, false); }},
        {ParameterTypeEnum, &e2, true,
         [&] { list.AddParameterEnum(1, "n", "dn", "ds", texts, descriptions, &e2, &validator, true, false); }},
        {ParameterTypeEnum, &e3, true,
         [&] { list.AddParameterEnum(1, "n", "dn", "ds", std::string("one;two;"), &e3, &validator, true, false); }},
        {ParameterTypeEnum, &e1, false, [&] { list.AddParameterEnum(1, "n", "ds", choices, &e1, &validator); }},
        {ParameterTypeEnum, &e2, false,
         [&] { list.AddParameterEnum(1, "n", "ds", texts, descriptions, &e2, &validator); }},
        {ParameterTypeEnum, &e3, false,
         [&] { list.AddParameterEnum(1, "n", "ds", std::string("one;two;"), &e3, &validator); }},
        {ParameterTypeDynamicList, &d, true,
         [&] { list.AddParameterDynamicList(1, "n", "dn", "ds", &choices, &d, &validator, true, false); }},
        {ParameterTypeRGBAColor, &c, true,
         [&] {
             // The colour format decides the parameter's type: RGBA gives ParameterTypeRGBAColor
             // here and RGB gives ParameterTypeRGBColor in the next row.
             list.AddParameterColor(1, "n", "dn", "ds", &c, Parameter::Color::ColorFormatRGBA, &validator, true,
                                    false);
         }},
        {ParameterTypeRGBColor, &c, false,
         [&] { list.AddParameterColor(1, "n", "ds", &c, Parameter::Color::ColorFormatRGB, &validator); }},
    };
    for (const Row& row : rows)
    {
        // The row's index, from the distance between its address and the start of the array, as
        // the rows carry no name.
        SCOPED_TRACE(static_cast<int>(&row - rows));
        // The count before the call is the position of the new parameter. A look-up by ID would
        // not do, because all rows use ID 1 and FindParameter returns the first match.
        const unsigned int before = list.GetNumParameters();
        row.add();
        ASSERT_EQ(list.GetNumParameters(), before + 1);
        Parameter* parameter = list.GetParameter(static_cast<int>(before));
        EXPECT_EQ(parameter->Type(), row.type);
        EXPECT_EQ(parameter->GetVariablePointer(), row.variable);
        EXPECT_EQ(parameter->GetParameterID(), 1u);
        EXPECT_STREQ(parameter->GetName(), "n");
        EXPECT_STREQ(parameter->GetDisplayName(), row.fullForm ? "dn" : "n");
        EXPECT_STREQ(parameter->GetDescription(), "ds");
        EXPECT_EQ(parameter->IsReadOnly(), row.fullForm);
        EXPECT_EQ(parameter->IsVisible(), !row.fullForm);
        log.clear();
        // Writes back the current visibility to trigger a notification without changing the state.
        // One entry shows that the validator was registered once.
        parameter->SetVisible(parameter->IsVisible());
        EXPECT_EQ(log, (Log{"validator:n"}));
    }

    // The class-specific arguments reach the parameters.
    std::string text;
    // Position 8 is the full File form.
    EXPECT_EQ(static_cast<ParameterFile*>(list.GetParameter(8))->GetExtensions(), "*.x");
    // Position 11 is the Enum made from two vectors; index 1 of the descriptions is "second".
    EXPECT_EQ(static_cast<ParameterEnum*>(list.GetParameter(11))->GetDescription(1), "second");
    // Position 12 is the Enum made from "one;two;", which must be split at the semicolons for
    // index 1 to give "two".
    static_cast<ParameterEnum*>(list.GetParameter(12))->GetChoiceAt(text, 1);
    EXPECT_EQ(text, "two");
    // Position 16 is the dynamic list. Its variable d is still 0, so it displays the first choice,
    // "one".
    list.GetParameter(16)->GetDisplayValue(text);
    EXPECT_EQ(text, "one");
}

TEST(ParameterList, NoValidatorMeansNoObserver)
{
    Log log;
    RecordingObserver observer("o", log);
    ParameterList list;
    int variable = 0;
    list.AddParameterInt(1, "n", "d", &variable, nullptr);
    // With a null validator this observer is the first and sole entry, so one notification gives
    // exactly one log line.
    list.GetParameter(0)->AddObserver(&observer);
    list.GetParameter(0)->SetVisible(true);
    EXPECT_EQ(log, (Log{"o:changed"}));
}

TEST(ParameterList, LooksUpByPositionAndByFirstMatchingID)
{
    ParameterList list;
    int a = 0, b = 0, c = 0;
    list.AddParameterInt(7, "first", "", &a, nullptr);
    list.AddParameterInt(7, "second", "", &b, nullptr);
    // A null parameter is ignored and takes no position, so four calls leave three parameters and
    // "third" sits at position 2.
    list.AddParameter(nullptr);
    list.AddParameterInt(2, "third", "", &c, nullptr);

    EXPECT_EQ(list.GetNumParameters(), 3u);
    // Duplicate IDs are accepted, but the second parameter with ID 7 can be reached by position
    // alone.
    EXPECT_STREQ(list.FindParameter(7)->GetName(), "first");
    EXPECT_STREQ(list.FindParameter(2)->GetName(), "third");
    EXPECT_EQ(list.FindParameter(3), nullptr);
    EXPECT_STREQ(list.GetParameter(1)->GetName(), "second");
    // Positions outside 0 to 2 give null instead of reading past the ends; -1 and 3 are the
    // nearest on either side.
    EXPECT_EQ(list.GetParameter(-1), nullptr);
    EXPECT_EQ(list.GetParameter(3), nullptr);
}

TEST(ParameterList, TextsAreStored)
{
    ParameterList list;
    list.SetName("V");
    list.SetDisplayName("Video");
    list.SetDescription("settings");
    EXPECT_EQ(list.GetName(), "V");
    EXPECT_EQ(list.GetDisplayName(), "Video");
    EXPECT_EQ(list.GetDescription(), "settings");
}

TEST(ParameterList, NestedListParameterTakesTheNestedListsTexts)
{
    ParameterList inner;
    inner.SetName("N");
    inner.SetDisplayName("Nested");
    inner.SetDescription("inner list");
    Log log;
    RecordingValidator validator(log);
    ParameterList outer;

    // Takes no text arguments: name, display name and description come from the inner list, which
    // is why they are set before this call. The flags are read-only and visible.
    outer.AddParameterList(3, &inner, &validator, true, false);

    Parameter* parameter = outer.GetParameter(0);
    ASSERT_NE(parameter, nullptr);
    EXPECT_EQ(parameter->Type(), ParameterTypeParameterList);
    EXPECT_EQ(parameter->GetParameterID(), 3u);
    EXPECT_STREQ(parameter->GetName(), "N");
    EXPECT_STREQ(parameter->GetDisplayName(), "Nested");
    EXPECT_STREQ(parameter->GetDescription(), "inner list");
    EXPECT_TRUE(parameter->IsReadOnly());
    EXPECT_FALSE(parameter->IsVisible());
    // Both flags differ from the defaults, yet the validator heard nothing, so it was attached
    // after they were set.
    EXPECT_TRUE(log.empty());

    // A non-empty start shows that the display text is replaced and not appended to.
    std::string text = "junk";
    parameter->GetDisplayValue(text);
    EXPECT_EQ(text, "ParameterList");
    ParameterList* read = nullptr;
    // The untyped read stores a list pointer, so it needs the address of a pointer variable.
    // GetVariablePointer below returns the list itself, with no such variable in between.
    parameter->GetValue(&read, 0);
    EXPECT_EQ(read, &inner);
    EXPECT_EQ(parameter->GetVariablePointer(), &inner);
}

TEST(ParameterParameterList, WritesTheListPointerThroughTheProtocol)
{
    ParameterList first, second;
    int variable = 0;
    second.AddParameterInt(1, "inside", "", &variable, nullptr);
    Log log;
    RecordingObserver observer("o", log);
    auto parameter = MakeParameter<ParameterParameterList>(&first);
    // Adding an observer to a nested-list parameter also passes it on to the parameters of the
    // list held at that time. That list is empty here.
    parameter->AddObserver(&observer);

    parameter->SetValue(&second);

    EXPECT_EQ(NestedListOf(parameter.get()), &second);
    // Observers receive the new list pointer itself as the proposed value, not the address of a
    // variable holding it.
    EXPECT_EQ(observer.lastProposedValue, static_cast<const void*>(&second));
    // The full protocol for an accepted write: ask for permission, let the value be translated,
    // then announce the change.
    EXPECT_EQ(log, (Log{"o:allow", "o:translate", "o:changed"}));
    // The new list's parameters did not get the observer.
    log.clear();
    // Observers are handed down when they are added and not when the pointer moves. Code that
    // repoints a parameter must register observers with the new list itself if it wants them
    // there.
    second.GetParameter(0)->SetVisible(true);
    EXPECT_TRUE(log.empty());

    // Untyped write, read-only and value copy.
    ParameterList* pointer = &first;
    // The untyped form expects the address of a pointer, unlike the typed call above, which takes
    // the list pointer directly.
    parameter->SetValue(&pointer, 0);
    EXPECT_EQ(NestedListOf(parameter.get()), &first);
    auto other = MakeParameter<ParameterParameterList>(&second);
    // The cast picks the assignment of the base class, which copies the value between parameters
    // of the same type. Without it the assignment of ParameterParameterList would be called, which
    // is tested separately below.
    static_cast<Parameter&>(*parameter) = *other;
    EXPECT_EQ(NestedListOf(parameter.get()), &second);
    auto integer = MakeParameter<ParameterInt>(&variable);
    // A source of another type is ignored, so the pointer stays at the second list.
    static_cast<Parameter&>(*parameter) = *integer;
    EXPECT_EQ(NestedListOf(parameter.get()), &second);
    parameter->SetReadOnly(true);
    // Read-only stops the write without an error; reading the pointer back is the way to notice.
    parameter->SetValue(&first);
    EXPECT_EQ(NestedListOf(parameter.get()), &second);

    // Own-class assignment and rebinding move only the pointer, silently.
    log.clear();
    *parameter = *MakeParameter<ParameterParameterList>(&first);
    // The parameter was made read-only above and the pointer still moved: this assignment and the
    // rebinding below do not go through the protocol.
    EXPECT_EQ(NestedListOf(parameter.get()), &first);
    parameter->SetVariablePointer(&second);
    EXPECT_EQ(NestedListOf(parameter.get()), &second);
    EXPECT_TRUE(log.empty());
}

TEST(ParameterList, ObserversReachEveryDepthOfNestedLists)
{
    Log log;
    RecordingObserver observer("o", log);
    int top = 0, middle = 0, bottom = 0;
    // Declared from the inside out, so the outer lists are destroyed first and no nested-list
    // parameter is left pointing to a list that is gone.
    ParameterList deepest, nested, root;
    deepest.AddParameterInt(1, "bottom", "", &bottom, nullptr);
    nested.AddParameterInt(1, "middle", "", &middle, nullptr);
    nested.AddParameterList(2, &deepest, nullptr, false, true);
    root.AddParameterInt(1, "top", "", &top, nullptr);
    root.AddParameterList(2, &nested, nullptr, false, true);

    // One call on the root must reach five parameters on three levels, including the two that hold
    // the nested lists.
    root.AddObserverToParameters(&observer);

    const std::vector<Parameter*> everyParameter = {root.GetParameter(0), root.GetParameter(1),
                                                    nested.GetParameter(0), nested.GetParameter(1),
                                                    deepest.GetParameter(0)};
    for (Parameter* parameter : everyParameter)
    {
        SCOPED_TRACE(parameter->GetName());
        log.clear();
        parameter->SetVisible(true);
        EXPECT_EQ(log, (Log{"o:changed"}));  // registered exactly once
    }

    // Removal must go down the same levels as adding did. An observer left behind in a deeper list
    // would still be called after its owner believes it is unregistered.
    root.RemoveObserverToParameters(&observer);
    log.clear();
    for (Parameter* parameter : everyParameter)
        parameter->SetVisible(true);
    EXPECT_TRUE(log.empty());

    // Through the nested-list parameter itself.
    root.GetParameter(1)->AddObserver(&observer);
    // Two parameters are changed and one entry is expected: the observer reached the deepest list
    // through the parameter that holds it, but not the sibling at the root.
    log.clear();
    deepest.GetParameter(0)->SetVisible(true);
    root.GetParameter(0)->SetVisible(true);
    EXPECT_EQ(log, (Log{"o:changed"}));
    root.GetParameter(1)->RemoveObserver(&observer);
    log.clear();
    deepest.GetParameter(0)->SetVisible(true);
    EXPECT_TRUE(log.empty());
}

TEST(ParameterList, ValueCopyMatchesParametersByIDAndType)
{
    int sourceInt = 7, targetInt = 1, untouched = 3;
    float sourceFloat = 0.5f;
    ParameterList source, target;
    source.AddParameterInt(1, "a", "", &sourceInt, nullptr);
    source.AddParameterFloat(2, "b", "", &sourceFloat, nullptr);
    target.AddParameterInt(1, "x", "", &targetInt, nullptr);
    target.AddParameterInt(3, "y", "", &untouched, nullptr);
    target.SetName("kept");

    // Copies values into the parameters target already has. ID 1 is in both lists, so targetInt
    // goes from 1 to 7. ID 2 has no counterpart and is not created, and ID 3 has no source and
    // keeps its 3.
    target = source;

    EXPECT_EQ(targetInt, 7);
    EXPECT_EQ(untouched, 3);
    EXPECT_EQ(target.GetNumParameters(), 2u);
    // Names, whether of the list or of its parameters, are not part of the value copy.
    EXPECT_EQ(target.GetName(), "kept");
    EXPECT_STREQ(target.GetParameter(0)->GetName(), "x");
}

TEST(ParameterList, ValueCopySkipsMismatchedTypesAndRespectsTheProtocol)
{
    int sourceInt = 7, readOnlyInt = 1, vetoedInt = 2, intForFloat = 4;
    float sourceFloat = 0.5f;
    ParameterList source, target;
    source.AddParameterInt(1, "", "", &sourceInt, nullptr);
    source.AddParameterInt(2, "", "", &sourceInt, nullptr);
    source.AddParameterFloat(3, "", "", &sourceFloat, nullptr);
    // Three ways for a copy to be stopped, one for each ID: read-only for 1, an observer's veto
    // for 2, and a float source against an int target for 3.
    target.AddParameterInt(1, "", "", "", &readOnlyInt, nullptr, true, true);
    target.AddParameterInt(2, "", "", &vetoedInt, nullptr);
    target.AddParameterInt(3, "", "", &intForFloat, nullptr);
    Log log;
    RecordingObserver veto("veto", log);
    // Makes the observer answer no when asked, so the copy of 7 into vetoedInt must not happen.
    veto.allow = false;
    target.GetParameter(1)->AddObserver(&veto);

    target = source;

    EXPECT_EQ(readOnlyInt, 1);
    EXPECT_EQ(vetoedInt, 2);
    EXPECT_EQ(intForFloat, 4);
    // After a veto there is no translate step, but the changed notification still comes. An
    // observer must not take that call as proof of a new value; it has to read the value.
    EXPECT_EQ(log, (Log{"veto:allow", "veto:changed"}));
}

TEST(ParameterList, ValueCopyRepointsNestedListParameters)
{
    ParameterList mine, theirs, source, target;
    source.AddParameterList(5, &theirs, nullptr, false, true);
    target.AddParameterList(5, &mine, nullptr, false, true);

    target = source;

    // The copy is shallow: the target parameter now points to the same list as the source. Nothing
    // is copied from one nested list into the other, so the source's list must outlive the
    // target's use of it.
    EXPECT_EQ(NestedListOf(target.GetParameter(0)), &theirs);
}

TEST(ParameterList, ValueCopyFromAnEmptyListChangesNothing)
{
    int variable = 4;
    ParameterList empty, target;
    target.AddParameterInt(1, "", "", &variable, nullptr);
    target = empty;
    EXPECT_EQ(variable, 4);
}

TEST(ParameterList, DestructionTellsTheListObserversThenDeletesEveryParameterOnce)
{
    Log log;
    int variable = 0;
    ParameterList nested;
    int nestedVariable = 0;
    // Deleted when nested goes out of scope at the end of the test. Its destructor then writes to
    // log, which is declared first and so is still alive.
    nested.AddParameter(new LoggedDeletionParameter(&nestedVariable, "nested", log));
    {
        // Runs during each notification. All four parameters must still be there and no deletion
        // may have been logged, so observers can still look at the list's contents.
        auto allParametersAlive = [&log](ParameterList* told) {
            EXPECT_EQ(told->GetNumParameters(), 4u);
            for (const std::string& entry : log)
                EXPECT_EQ(entry.find("deleted:"), std::string::npos);
        };
        // Declared before the list: observers must outlive their registration.
        RecordingListObserver first("first", log, allParametersAlive), second("second", log, allParametersAlive),
            removed("removed", log);
        // Destroyed at the end of the block before the three observers, which are declared above
        // it. Its destruction is the event under test.
        auto list = std::make_unique<ParameterList>();
        ParameterList* raw = list.get();
        list->AddObserver(&first);
        // A second registration has no effect: the expected log holds "first:destroyed" once. A
        // null observer is ignored too.
        list->AddObserver(&first);
        list->AddObserver(nullptr);
        list->AddObserver(&removed);
        list->AddObserver(&second);
        list->RemoveObserver(&removed);  // second takes its place
        // Removing an observer that is no longer registered must do nothing, and above all must
        // not drop the one that moved into its place.
        list->RemoveObserver(&removed);
        for (const char* name : {"p1", "p2", "p3"})
            list->AddParameter(new LoggedDeletionParameter(&variable, name, log));
        // The fourth parameter. It is of a plain class that logs nothing, so the expected log
        // names three deletions for four parameters.
        list->AddParameterList(9, &nested, nullptr, false, true);
        EXPECT_EQ(raw->GetNumParameters(), 4u);
    }
    // Observers come first, in order of registration, then the parameters in the order they were
    // added.
    EXPECT_EQ(log, (Log{"first:destroyed", "second:destroyed", "deleted:p1", "deleted:p2", "deleted:p3"}));
    // A list owns its parameters, but a nested-list parameter does not own the list it points to.
    // The absence of "deleted:nested" above shows the same.
    EXPECT_EQ(nested.GetNumParameters(), 1u);  // the nested list and its parameter stay
}

// The shared placeholders are destroyed when the library goes away, the placeholder list before
// the placeholders made earlier than it. Checked in a child process that exits normally.
namespace
{
class PlaceholderListWatcher : public IParameterListObserver
{
public:
    void NotifyParameterListDestroyed(ParameterList* list) override
    {
        // Looked up through the list being destroyed, so its table of placeholders must still be
        // usable at this point.
        Parameter* integer = DummyAccess::Get(*list, 0);
        std::string text;
        integer->GetDisplayValue(text);  // made before the list, so still alive
        // Written to stderr because that is the stream whose text the exit test compares with its
        // pattern.
        std::fprintf(stderr, "placeholder list destroyed, integer placeholder shows %s\n", text.c_str());
    }
};
// Stays null in the parent process; it is assigned in the child alone.
PlaceholderListWatcher* g_Watcher = nullptr;
}

TEST(SharedPlaceholders, AreDestroyedAtUnloadInReverseOrderOfMaking)
{
    ParameterList list;
    // The parameter at entry 9 is the way to the placeholder list, which has no direct access from
    // outside.
    ParameterList* placeholderList = NestedListOf(DummyAccess::Get(list, 9));
    ASSERT_NE(placeholderList, nullptr);
    // The block runs in a child process, so the watcher is not registered in this one. std::exit
    // is needed because it runs the destructors of static objects, which is when the watcher is
    // called; a quick exit would skip them and print nothing.
    EXPECT_EXIT(
        {
            g_Watcher = new PlaceholderListWatcher();  // reachable from a global, so no leak report
            placeholderList->AddObserver(g_Watcher);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "placeholder list destroyed, integer placeholder shows 0\n");
}
