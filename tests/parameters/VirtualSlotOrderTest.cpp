// The order of the virtual operations is a contract with separately built plug-in modules and
// hosts, and nothing in the compiler checks it. On the common C++ ABI a pointer to a virtual
// member holds 1 + its byte offset in the virtual table, which lets the test read the slot.
#include "detectionapi/parameters/IParameterListObserver.h"
#include "detectionapi/parameters/IParameterObserver.h"
#include "detectionapi/parameters/ParameterDynamicList.h"
#include "detectionapi/parameters/ParameterEnum.h"
#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/parameters/ParameterParameterList.h"
#include "detectionapi/parameters/ParameterRGBColor.h"
#include "detectionapi/parameters/ParameterString.h"
#include "detectionapi/parameters/ParameterValidatorTemplate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#if defined(__x86_64__) || defined(__aarch64__)
#define SLOTS_READABLE 1
#else
#define SLOTS_READABLE 0
#endif

namespace
{
// The virtual-table entry a pointer to a virtual member refers to; -1 for anything else.
template <class MemberPointer>
long EntryOf(MemberPointer member)
{
    // The two words of a member pointer on that ABI. Only the first is read; the second is there
    // so that the struct covers the whole object for the size check and the copy.
    struct Representation
    {
        std::uintptr_t pointer;
        std::ptrdiff_t adjustment;
    };
    // A compiler with another layout, for example a member pointer of a single word, stops here at
    // build time instead of yielding numbers that mean nothing.
    static_assert(sizeof(MemberPointer) == sizeof(Representation), "unexpected member pointer layout");
    Representation representation;
    // The language allows no cast from a member pointer to an integer, so its bytes are copied
    // out.
    std::memcpy(&representation, &member, sizeof representation);
    // In this encoding the low bit marks a virtual member. Even the first entry, at offset 0, is
    // stored as 1 and so differs from a null member pointer. The -1 can match no row, because the
    // expected entries start at 0, so a member that stops being virtual fails its row.
    if ((representation.pointer & 1) == 0)
        return -1;
    // The offset counts bytes and an entry is one pointer wide: a stored 17 is offset 16, which
    // with 8-byte pointers is entry 2.
    return static_cast<long>((representation.pointer - 1) / sizeof(void*));
}

// One row of a table: the entry measured in the compiled class beside the slot the contract
// demands. Slots count from 1 at the first operation after any destructor, entries from 0 at the
// first pointer in the table, so the two need converting before they are compared.
struct Slot
{
    // Printed when the row fails. SLOT fills it with the member expression as written, cast
    // included, which tells overloads apart.
    const char* name;
    long entry;
    long slot;
};

// A virtual destructor fills two entries (the plain and the deleting one), so every later slot
// sits one entry further on.
void ExpectSlots(const Slot* begin, const Slot* end, bool destructorFirst)
{
    // Slot 1 is entry 2 behind a destructor and entry 0 without one. EXPECT_EQ lets the loop go on
    // after a mismatch, so an operation inserted in the middle shows as a run of failing rows, the
    // first of which marks the place.
    for (const Slot* row = begin; row != end; ++row)
        EXPECT_EQ(row->entry, destructorFirst ? row->slot + 1 : row->slot - 1) << row->name;
}

// Commas in the member argument must lie inside parentheses, as in the parameter list of a cast.
// Angle brackets do not shield them from the preprocessor, so a template with several arguments
// needs an alias before it can be used here.
#define SLOT(member, slot) Slot{#member, EntryOf(member), slot}
}

TEST(VirtualSlotOrder, ParameterBase)
{
    if (!SLOTS_READABLE)
        GTEST_SKIP() << "member pointer layout unknown on this platform";
    // Slots 1 to 22 have no gap, so a new virtual operation placed among them moves the ones
    // behind it. The casts pick one signature where a name may be overloaded; a changed signature
    // then fails to compile rather than at run time.
    const Slot slots[] = {
        SLOT(&Parameter::Type, 1),
        SLOT(&Parameter::SetName, 2),
        SLOT(&Parameter::SetDisplayName, 3),
        SLOT(&Parameter::SetDescription, 4),
        SLOT(&Parameter::GetName, 5),
        SLOT(&Parameter::GetDisplayName, 6),
        SLOT(&Parameter::GetDescription, 7),
        SLOT(&Parameter::SetImageIndex, 8),
        SLOT(&Parameter::GetImageIndex, 9),
        SLOT(&Parameter::SetVisible, 10),
        SLOT(&Parameter::SetReadOnly, 11),
        SLOT(&Parameter::IsVisible, 12),
        SLOT(&Parameter::IsReadOnly, 13),
        SLOT(&Parameter::AddObserver, 14),
        SLOT(&Parameter::RemoveObserver, 15),
        SLOT(&Parameter::DeleteThis, 16),
        SLOT(&Parameter::SetVariablePointer, 17),
        SLOT(&Parameter::GetVariablePointer, 18),
        SLOT(static_cast<void (Parameter::*)(const Parameter&)>(&Parameter::operator=), 19),
        SLOT(static_cast<void (Parameter::*)(void*, unsigned int) const>(&Parameter::GetValue), 20),
        SLOT(static_cast<void (Parameter::*)(const void*, unsigned int)>(&Parameter::SetValue), 21),
        SLOT(&Parameter::GetDisplayValue, 22),
    };
    ExpectSlots(std::begin(slots), std::end(slots), true);
}

TEST(VirtualSlotOrder, ValueAndChoiceParameters)
{
    if (!SLOTS_READABLE)
        GTEST_SKIP() << "member pointer layout unknown on this platform";
    // The numbering goes on at 23, straight after the 22 slots of Parameter, and starts there
    // again for each class. The typed GetValue and SetValue are entries of their own beside the
    // untyped pair at 20 and 21. The same name may sit elsewhere in a sibling: GetChoiceAt is 25
    // in ParameterEnum but 26 in ParameterDynamicList, where SetChoices comes first. Classes can
    // share one table because EntryOf has already turned each pointer type into a plain number.
    const Slot slots[] = {
        SLOT(static_cast<void (ParameterInt::*)(int&) const>(&ParameterInt::GetValue), 23),
        SLOT(static_cast<void (ParameterInt::*)(int)>(&ParameterInt::SetValue), 24),
        SLOT(static_cast<void (ParameterString::*)(std::string&) const>(&ParameterString::GetValue), 23),
        SLOT(static_cast<void (ParameterString::*)(const char*)>(&ParameterString::SetValue), 24),
        SLOT(static_cast<void (ParameterRGBColor::*)(Parameter::Color&) const>(&ParameterRGBColor::GetValue), 23),
        SLOT(static_cast<void (ParameterRGBColor::*)(Parameter::Color)>(&ParameterRGBColor::SetValue), 24),
        SLOT(static_cast<void (ParameterEnum::*)(int&) const>(&ParameterEnum::GetValue), 23),
        SLOT(static_cast<void (ParameterEnum::*)(int)>(&ParameterEnum::SetValue), 24),
        SLOT(&ParameterEnum::GetChoiceAt, 25),
        SLOT(&ParameterEnum::GetChoices, 26),
        SLOT(&ParameterEnum::GetChoiceCount, 27),
        SLOT(&ParameterEnum::DescriptionsAvailable, 28),
        SLOT(static_cast<std::string (ParameterEnum::*)(unsigned int)>(&ParameterEnum::GetDescription), 29),
        SLOT(&ParameterEnum::GetAllDescriptions, 30),
        SLOT(static_cast<void (ParameterDynamicList::*)(int&) const>(&ParameterDynamicList::GetValue), 23),
        SLOT(static_cast<void (ParameterDynamicList::*)(int)>(&ParameterDynamicList::SetValue), 24),
        SLOT(&ParameterDynamicList::SetChoices, 25),
        SLOT(&ParameterDynamicList::GetChoiceAt, 26),
        SLOT(&ParameterDynamicList::GetChoices, 27),
        SLOT(&ParameterDynamicList::GetChoiceCount, 28),
        SLOT(static_cast<void (ParameterParameterList::*)(ParameterList*&) const>(&ParameterParameterList::GetValue),
             23),
        SLOT(static_cast<void (ParameterParameterList::*)(ParameterList*)>(&ParameterParameterList::SetValue), 24),
    };
    ExpectSlots(std::begin(slots), std::end(slots), true);
}

TEST(VirtualSlotOrder, ParameterList)
{
    if (!SLOTS_READABLE)
        GTEST_SKIP() << "member pointer layout unknown on this platform";
    using L = ParameterList;
    using V = ParameterValidator*;
    using S = std::string;
    using Texts = std::vector<std::string>;
    // The order among overloads counts too, and swapping two declarations would still compile.
    // Float, Int, Bool, String, File and Color have the long form, ending in two bools, directly
    // before the short one; Enum has its three long forms at 24 to 26 and then its three short
    // ones at 27 to 29.
    const Slot slots[] = {
        SLOT(&L::SetName, 1),
        SLOT(&L::SetDisplayName, 2),
        SLOT(&L::SetDescription, 3),
        SLOT(&L::GetName, 4),
        SLOT(&L::GetDisplayName, 5),
        SLOT(&L::GetDescription, 6),
        SLOT(&L::GetNumParameters, 7),
        SLOT(&L::GetParameter, 8),
        SLOT(&L::FindParameter, 9),
        SLOT(&L::AddObserverToParameters, 10),
        SLOT(&L::RemoveObserverToParameters, 11),
        SLOT(static_cast<void (L::*)(const L&)>(&L::operator=), 12),
        SLOT(&L::AddParameter, 13),
        SLOT(static_cast<void (L::*)(unsigned int, S, S, S, float*, V, bool, bool)>(&L::AddParameterFloat), 14),
        SLOT(static_cast<void (L::*)(unsigned int, S, S, float*, V)>(&L::AddParameterFloat), 15),
        SLOT(static_cast<void (L::*)(unsigned int, S, S, S, int*, V, bool, bool)>(&L::AddParameterInt), 16),
        SLOT(static_cast<void (L::*)(unsigned int, S, S, int*, V)>(&L::AddParameterInt), 17),
        SLOT(static_cast<void (L::*)(unsigned int, S, S, S, bool*, V, bool, bool)>(&L::AddParameterBool), 18),
        SLOT(static_cast<void (L::*)(unsigned int, S, S, bool*, V)>(&L::AddParameterBool), 19),
        SLOT(static_cast<void (L::*)(unsigned int, S, S, S, S*, V, bool, bool)>(&L::AddParameterString), 20),
        SLOT(static_cast<void (L::*)(unsigned int, S, S, S*, V)>(&L::AddParameterString), 21),
        SLOT(static_cast<void (L::*)(unsigned int, S, S, S, S, S*, V, bool, bool)>(&L::AddParameterFile), 22),
        SLOT(static_cast<void (L::*)(unsigned int, S, S, S, S*, V)>(&L::AddParameterFile), 23),
        SLOT(static_cast<void (L::*)(unsigned int, S, S, S, const DoubleZeroString&, int*, V, bool, bool)>(
                 &L::AddParameterEnum),
             24),
        SLOT(static_cast<void (L::*)(unsigned int, S, S, S, Texts, Texts, int*, V, bool, bool)>(&L::AddParameterEnum),
             25),
        SLOT(static_cast<void (L::*)(unsigned int, S, S, S, S, int*, V, bool, bool)>(&L::AddParameterEnum), 26),
        SLOT(static_cast<void (L::*)(unsigned int, S, S, const DoubleZeroString&, int*, V)>(&L::AddParameterEnum), 27),
        SLOT(static_cast<void (L::*)(unsigned int, S, S, Texts, Texts, int*, V)>(&L::AddParameterEnum), 28),
        SLOT(static_cast<void (L::*)(unsigned int, S, S, S, int*, V)>(&L::AddParameterEnum), 29),
        SLOT(&L::AddParameterDynamicList, 30),
        SLOT(static_cast<void (L::*)(unsigned int, S, S, S, Parameter::Color*, Parameter::Color::ColorFormat, V, bool,
                                     bool)>(&L::AddParameterColor),
             31),
        SLOT(static_cast<void (L::*)(unsigned int, S, S, Parameter::Color*, Parameter::Color::ColorFormat, V)>(
                 &L::AddParameterColor),
             32),
        SLOT(&L::AddParameterList, 33),
    };
    // The last row, slot 33, must be found at entry 34.
    ExpectSlots(std::begin(slots), std::end(slots), true);
}

TEST(VirtualSlotOrder, ObserversAndValidators)
{
    if (!SLOTS_READABLE)
        GTEST_SKIP() << "member pointer layout unknown on this platform";
    // No virtual destructors here: the interface operations start at the first entry.
    using IntValidator = ParameterValidatorTemplate<int, ParameterTypeInt, ParameterInt>;
    // A derived class may take pointers to protected members, but only by naming them through
    // itself, hence &Hooks::. It overrides nothing, so the entries are those of the validator, and
    // no object of it is ever made.
    struct Hooks : IntValidator
    {
        static long Translate() { return EntryOf(&Hooks::TranslateParameter); }
        static long Changed() { return EntryOf(&Hooks::ParameterChanged); }
        static long Allow() { return EntryOf(&Hooks::AllowChange); }
    };
    // The hooks follow the three observer operations at 4 to 6. Their rows are written out because
    // Hooks returns finished entry numbers, while SLOT expects a member pointer.
    const Slot slots[] = {
        SLOT(&IParameterObserver::AllowParameterChange, 1),
        SLOT(&IParameterObserver::NotifyParameterChanged, 2),
        SLOT(&IParameterObserver::NotifyParameterTranslate, 3),
        SLOT(&IParameterListObserver::NotifyParameterListDestroyed, 1),
        SLOT(&ParameterValidator::AllowParameterChange, 1),
        SLOT(&IntValidator::NotifyParameterTranslate, 3),
        Slot{"TranslateParameter", Hooks::Translate(), 4},
        Slot{"ParameterChanged", Hooks::Changed(), 5},
        Slot{"AllowChange", Hooks::Allow(), 6},
    };
    // With false, slot 6 must be entry 5. A virtual destructor added at the front would move each
    // later entry by two and fail these rows.
    ExpectSlots(std::begin(slots), std::end(slots), false);
}
