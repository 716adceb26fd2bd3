// The base behaviour every parameter shares: defaults, observer registration and the change
// protocol (ask, check read-only, write and translate, always changed).
#include "RecordingObserver.h"

#include "detectionapi/parameters/ParameterInt.h"
#include "detectionapi/parameters/ParameterString.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Log = std::vector<std::string>;

// EXPECT_STREQ tells a null pointer from an empty string, so the three texts of a fresh parameter
// must be real empty strings that callers can read at once.
TEST(ParameterBase, NewParameterHasTheDocumentedDefaults)
{
    int variable = 0;
    // The parameter works on the variable through its address, so the variable is declared first
    // and outlives it. The returned owner calls DeleteThis() at scope end.
    auto parameter = MakeParameter<ParameterInt>(&variable);
    EXPECT_EQ(parameter->GetParameterID(), 0xFFFFFFFFu);
    EXPECT_STREQ(parameter->GetName(), "");
    EXPECT_STREQ(parameter->GetDisplayName(), "");
    EXPECT_STREQ(parameter->GetDescription(), "");
    EXPECT_TRUE(parameter->IsVisible());
    EXPECT_FALSE(parameter->IsReadOnly());
    EXPECT_EQ(parameter->GetImageIndex(), -1);
}

TEST(ParameterBase, IdentityAndTextsAreStoredAndNotifyNobody)
{
    Log log;
    RecordingObserver observer("o", log);
    int variable = 0;
    auto parameter = MakeParameter<ParameterInt>(&variable);
    // Registered before the setters run, so a notification from any of the five would land in the
    // log and fail the final check.
    parameter->AddObserver(&observer);

    parameter->SetParameterID(42);
    parameter->SetName("name");
    parameter->SetDisplayName("display");
    parameter->SetDescription("description");
    parameter->SetImageIndex(3);

    EXPECT_EQ(parameter->GetParameterID(), 42u);
    EXPECT_STREQ(parameter->GetName(), "name");
    EXPECT_STREQ(parameter->GetDisplayName(), "display");
    EXPECT_STREQ(parameter->GetDescription(), "description");
    EXPECT_EQ(parameter->GetImageIndex(), 3);
    EXPECT_TRUE(log.empty());
}

// Unlike the id and text setters, the two flag setters send changed even when the value stays the
// same. They send nothing else: no observer is asked and none translates, so four calls give
// exactly four entries.
TEST(ParameterBase, FlagSettersAlwaysSendTheChangedNotification)
{
    Log log;
    RecordingObserver observer("o", log);
    int variable = 0;
    auto parameter = MakeParameter<ParameterInt>(&variable);
    parameter->AddObserver(&observer);

    parameter->SetVisible(true);  // already visible
    parameter->SetReadOnly(false);  // already writable
    parameter->SetVisible(false);
    parameter->SetReadOnly(true);

    EXPECT_EQ(log, (Log{"o:changed", "o:changed", "o:changed", "o:changed"}));
    EXPECT_EQ(observer.lastParameter, parameter.get());
    // The observer starts this field at 12345, so a 0 here proves that the hint arrived with the
    // call.
    EXPECT_EQ(observer.lastNumber, 0u);
    EXPECT_FALSE(parameter->IsVisible());
    EXPECT_TRUE(parameter->IsReadOnly());
}

struct ProtocolCase
{
    const char* name;
    bool readOnly;
    int vetoingObserver;  // 0-based; -1 for none
    // The complete log across all three observers, so a missing, extra or misplaced call fails the
    // case.
    Log expected;
    bool written;
};

// Asking stops at the first veto, but changed goes to everyone, even to observers that were never
// asked. When b vetoes, the log is a:allow, b:allow and then changed for a, b and c. Being
// read-only does not shorten the asking; it only drops the write and the translate round.
TEST(ParameterChangeProtocol, AsksChecksWritesAndNotifiesInOrder)
{
    const ProtocolCase cases[] = {
        {"accepted", false, -1,
         {"a:allow", "b:allow", "c:allow", "a:translate", "b:translate", "c:translate", "a:changed", "b:changed",
          "c:changed"},
         true},
        {"second vetoes", false, 1, {"a:allow", "b:allow", "a:changed", "b:changed", "c:changed"}, false},
        {"first vetoes", false, 0, {"a:allow", "a:changed", "b:changed", "c:changed"}, false},
        {"read-only", true, -1, {"a:allow", "b:allow", "c:allow", "a:changed", "b:changed", "c:changed"}, false},
        {"read-only and vetoed", true, 2, {"a:allow", "b:allow", "c:allow", "a:changed", "b:changed", "c:changed"},
         false},
    };
    for (const ProtocolCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Log log;
        RecordingObserver observers[] = {{"a", log}, {"b", log}, {"c", log}};
        int variable = 1;
        auto parameter = MakeParameter<ParameterInt>(&variable);
        // Done before the observers are added, because SetReadOnly sends changed itself and would
        // put extra entries in front of the expected log.
        parameter->SetReadOnly(c.readOnly);
        for (RecordingObserver& observer : observers)
            parameter->AddObserver(&observer);
        // The -1 of the cases without a veto must not be used as an index into the array.
        if (c.vetoingObserver >= 0)
            observers[c.vetoingObserver].allow = false;

        // Nine differs from the starting 1, so the variable alone shows whether the write took
        // place.
        parameter->SetValue(9);

        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(variable, c.written ? 9 : 1);
    }
}

// Records what the proposed value pointer shows while the observer is asked.
class ProposalReader : public RecordingObserver
{
public:
    using RecordingObserver::RecordingObserver;
    // Takes both readings first and then lets the base class log the call and give the answer, so
    // the change still goes through. The casts to int hold only while the observer is attached to
    // int parameters.
    bool AllowParameterChange(Parameter* parameter, const void* proposedValue, unsigned int size) override
    {
        seenVariable = *static_cast<int*>(parameter->GetVariablePointer());
        seenProposal = *static_cast<const int*>(proposedValue);
        return RecordingObserver::AllowParameterChange(parameter, proposedValue, size);
    }
    // Zero is neither the old value 1 nor the proposed 9, so a hook that never ran cannot pass the
    // test.
    int seenVariable = 0;
    int seenProposal = 0;
};

TEST(ParameterChangeProtocol, ObserversSeeTheProposedValueBeforeItIsWritten)
{
    Log log;
    ProposalReader observer("o", log);
    int variable = 1;
    auto parameter = MakeParameter<ParameterInt>(&variable);
    parameter->AddObserver(&observer);

    parameter->SetValue(9);

    EXPECT_EQ(observer.seenVariable, 1);
    EXPECT_EQ(observer.seenProposal, 9);
    EXPECT_EQ(observer.lastParameter, parameter.get());
    // The changed call comes last and overwrites what the allow call stored, so this is the hint
    // and not the size.
    EXPECT_EQ(observer.lastNumber, 0u);
}

TEST(ParameterChangeProtocol, TextParametersProposeTheTextItself)
{
    Log log;
    RecordingObserver observer("o", log);
    std::string variable = "old";
    auto parameter = MakeParameter<ParameterString>(&variable);
    parameter->AddObserver(&observer);
    const char* proposal = "new";

    parameter->SetValue(proposal);

    // Compares addresses, not characters: the observer receives the very pointer the caller
    // passed. An observer of a text parameter therefore has to read the proposal as a C string,
    // not as a std::string.
    EXPECT_EQ(observer.lastProposedValue, static_cast<const void*>(proposal));
    EXPECT_EQ(variable, "new");
}

TEST(ParameterObservers, RepeatsAndNullAreIgnoredAndUnknownRemovalsDoNothing)
{
    Log log;
    RecordingObserver first("first", log), second("second", log), stranger("stranger", log);
    int variable = 0;
    auto parameter = MakeParameter<ParameterInt>(&variable);

    parameter->AddObserver(&first);
    parameter->AddObserver(&first);
    parameter->AddObserver(nullptr);
    parameter->AddObserver(&second);
    parameter->RemoveObserver(&stranger);
    parameter->RemoveObserver(nullptr);
    // A cheap way to make the parameter call its observers: the flag is already true, yet changed
    // is sent, and the bound variable is not touched.
    parameter->SetVisible(true);

    EXPECT_EQ(log, (Log{"first:changed", "second:changed"}));
}

// The order of notification is the order of registration only until something is removed. Taking
// first out of [first, second, third] puts third into its place and leaves [third, second].
TEST(ParameterObservers, RemovalMovesTheLastObserverIntoTheFreedPlace)
{
    Log log;
    RecordingObserver first("first", log), second("second", log), third("third", log), fourth("fourth", log);
    int variable = 0;
    auto parameter = MakeParameter<ParameterInt>(&variable);
    for (RecordingObserver* observer : {&first, &second, &third})
        parameter->AddObserver(observer);

    parameter->RemoveObserver(&first);
    parameter->SetVisible(true);
    EXPECT_EQ(log, (Log{"third:changed", "second:changed"}));

    log.clear();
    // Fourth is appended and taken off the end again, so [third, second] stays as it was. First
    // then returns at the end, not at its old place in front.
    parameter->AddObserver(&fourth);
    parameter->RemoveObserver(&fourth);  // the last one: nothing moves
    parameter->AddObserver(&first);
    parameter->SetVisible(true);
    EXPECT_EQ(log, (Log{"third:changed", "second:changed", "first:changed"}));
}

// Removes itself while it is told about a change, as an observer going away may do.
class SelfRemovingObserver : public RecordingObserver
{
public:
    using RecordingObserver::RecordingObserver;
    void NotifyParameterChanged(Parameter* parameter, unsigned int hint) override
    {
        // Logged before the removal, so the test can see that the last notification did arrive.
        // The removal then happens while the parameter is still going through its observers.
        RecordingObserver::NotifyParameterChanged(parameter, hint);
        parameter->RemoveObserver(this);
    }
};

TEST(ParameterObservers, AnObserverMayRemoveItselfWhileBeingNotified)
{
    Log log;
    SelfRemovingObserver leaving("leaving", log);
    RecordingObserver staying("staying", log);
    int variable = 0;
    auto parameter = MakeParameter<ParameterInt>(&variable);
    parameter->AddObserver(&staying);
    // Added last, so its removal moves no other observer. The first round logs both observers, the
    // second only the one that stays.
    parameter->AddObserver(&leaving);

    parameter->SetVisible(true);
    parameter->SetVisible(true);

    EXPECT_EQ(log, (Log{"staying:changed", "leaving:changed", "staying:changed"}));
}

TEST(ParameterBase, CopyKeepsIdentityTextsFlagsAndObservers)
{
    Log log;
    RecordingObserver observer("o", log);
    int variable = 3;
    auto source = MakeParameter<ParameterInt>(&variable);
    source->SetParameterID(7);
    source->SetName("n");
    source->SetDisplayName("d");
    source->SetDescription("t");
    source->SetImageIndex(2);
    source->SetReadOnly(true);
    source->SetVisible(false);
    source->AddObserver(&observer);
    // Emptied after the set-up, so the single entry expected below must come from SetVisible on
    // the copy. Copying itself has to stay silent.
    log.clear();

    auto copy = MakeParameter<ParameterInt>(*source);

    EXPECT_EQ(copy->GetParameterID(), 7u);
    EXPECT_STREQ(copy->GetName(), "n");
    EXPECT_STREQ(copy->GetDisplayName(), "d");
    EXPECT_STREQ(copy->GetDescription(), "t");
    EXPECT_EQ(copy->GetImageIndex(), 2);
    EXPECT_TRUE(copy->IsReadOnly());
    EXPECT_FALSE(copy->IsVisible());
    copy->SetVisible(true);
    EXPECT_EQ(log, (Log{"o:changed"}));
    // The copy shares the observer with its source but reports itself as the sender.
    EXPECT_EQ(observer.lastParameter, copy.get());
}
