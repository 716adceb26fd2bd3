/*
 * Implements a choice parameter that borrows two things from its creator: the list of texts and
 * the int holding the selected index. Reads go through these pointers each time, so a change the
 * creator makes to either shows at once. The untyped write turns its bytes into an int and joins
 * the typed one, which stores inside ChangeValue.
 */
#include "detectionapi/parameters/ParameterDynamicList.h"

#include "detectionapi/parameters/internal/ChoiceText.h"
#include "detectionapi/parameters/internal/ValueBytes.h"

ParameterDynamicList::ParameterDynamicList(DoubleZeroString* choices, int* variable)
    : m_Variable(variable), m_Choices(choices)
{
}

ParameterDynamicList::ParameterDynamicList(const ParameterDynamicList& other) = default;

ParameterDynamicList& ParameterDynamicList::operator=(const ParameterDynamicList& other)
{
    // Only pointers are copied, so both parameters then share one list, and SetChoices on either
    // changes the choices of both.
    m_Variable = other.m_Variable;
    m_Choices = other.m_Choices;
    return *this;
}

ParameterDynamicList::~ParameterDynamicList() = default;

ParameterType ParameterDynamicList::Type() const
{
    return ParameterTypeDynamicList;
}

void ParameterDynamicList::SetVariablePointer(void* variable)
{
    m_Variable = static_cast<int*>(variable);
}

void* ParameterDynamicList::GetVariablePointer()
{
    return m_Variable;
}

void ParameterDynamicList::operator=(const Parameter& other)
{
    ParametersInternal::CopyValueOfSameType<int>(*this, other);
}

void ParameterDynamicList::GetValue(void* buffer, unsigned int) const
{
    ParametersInternal::CopyOut(buffer, *m_Variable);
}

void ParameterDynamicList::SetValue(const void* buffer, unsigned int)
{
    SetValue(ParametersInternal::CopyIn<int>(buffer));
}

void ParameterDynamicList::GetDisplayValue(std::string& text) const
{
    // An index of -1 becomes 4294967295 here, which lies past the end and gives an empty text.
    GetChoiceAt(text, static_cast<unsigned int>(*m_Variable));
}

void ParameterDynamicList::GetValue(int& value) const
{
    value = *m_Variable;
}

void ParameterDynamicList::SetValue(int value)
{
    ChangeValue(&value, [&] { *m_Variable = value; });
}

void ParameterDynamicList::SetChoices(DoubleZeroString choices)
{
    // A copy keeps every entry; re-reading the buffer would stop at the first empty one.
    *m_Choices = choices;
    // Sent once the new list is in place, so an observer reading the choices sees the new entries.
    // The index is not adjusted: index 4 with three new entries displays as empty.
    NotifyChanged();
}

void ParameterDynamicList::GetChoiceAt(std::string& text, unsigned int index) const
{
    text = ParametersInternal::EntryOrEmpty(*m_Choices, index);
}

void ParameterDynamicList::GetChoices(DoubleZeroString& choices) const
{
    choices = *m_Choices;
}

unsigned int ParameterDynamicList::GetChoiceCount() const
{
    return m_Choices->GetCount();
}
