#include "detectionapi/parameters/ParameterDynamicList.h"

#include "detectionapi/parameters/internal/ChoiceText.h"
#include "detectionapi/parameters/internal/ValueBytes.h"

ParameterDynamicList::ParameterDynamicList(DoubleZeroString* choices, int* variable)
    : m_pVariable(variable), m_pChoices(choices)
{
}

ParameterDynamicList::ParameterDynamicList(const ParameterDynamicList& other) = default;

ParameterDynamicList& ParameterDynamicList::operator=(const ParameterDynamicList& other)
{
    m_pVariable = other.m_pVariable;
    m_pChoices = other.m_pChoices;
    return *this;
}

ParameterDynamicList::~ParameterDynamicList() = default;

ParameterType ParameterDynamicList::Type() const
{
    return ParameterTypeDynamicList;
}

void ParameterDynamicList::SetVariablePointer(void* variable)
{
    m_pVariable = static_cast<int*>(variable);
}

void* ParameterDynamicList::GetVariablePointer()
{
    return m_pVariable;
}

void ParameterDynamicList::operator=(const Parameter& other)
{
    ValueBytes::CopyValueOfSameType<int>(*this, other);
}

void ParameterDynamicList::GetValue(void* buffer, unsigned int) const
{
    ValueBytes::CopyOut(buffer, *m_pVariable);
}

void ParameterDynamicList::SetValue(const void* buffer, unsigned int)
{
    SetValue(ValueBytes::CopyIn<int>(buffer));
}

void ParameterDynamicList::GetDisplayValue(std::string& text) const
{
    GetChoiceAt(text, static_cast<unsigned int>(*m_pVariable));
}

void ParameterDynamicList::GetValue(int& value) const
{
    value = *m_pVariable;
}

void ParameterDynamicList::SetValue(int value)
{
    ChangeValue(&value, [&] { *m_pVariable = value; });
}

void ParameterDynamicList::SetChoices(DoubleZeroString choices)
{
    // A copy keeps every entry; re-reading the buffer would stop at the first empty one.
    *m_pChoices = choices;
    NotifyChanged();
}

void ParameterDynamicList::GetChoiceAt(std::string& text, unsigned int index) const
{
    text = ChoiceText::EntryOrEmpty(*m_pChoices, index);
}

void ParameterDynamicList::GetChoices(DoubleZeroString& choices) const
{
    choices = *m_pChoices;
}

unsigned int ParameterDynamicList::GetChoiceCount() const
{
    return m_pChoices->GetCount();
}
