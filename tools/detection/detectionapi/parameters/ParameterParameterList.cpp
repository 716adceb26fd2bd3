#include "detectionapi/parameters/ParameterParameterList.h"

#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/parameters/internal/ValueBytes.h"

ParameterParameterList::ParameterParameterList(ParameterList* list) : m_pList(list)
{
}

ParameterParameterList::ParameterParameterList(const ParameterParameterList& other) = default;

ParameterParameterList& ParameterParameterList::operator=(const ParameterParameterList& other)
{
    m_pList = other.m_pList;
    return *this;
}

ParameterParameterList::~ParameterParameterList() = default;

ParameterType ParameterParameterList::Type() const
{
    return ParameterTypeParameterList;
}

void ParameterParameterList::AddObserver(IParameterObserver* observer)
{
    Parameter::AddObserver(observer);
    if (m_pList != nullptr)
        m_pList->AddObserverToParameters(observer);
}

void ParameterParameterList::RemoveObserver(IParameterObserver* observer)
{
    Parameter::RemoveObserver(observer);
    if (m_pList != nullptr)
        m_pList->RemoveObserverToParameters(observer);
}

void ParameterParameterList::SetVariablePointer(void* variable)
{
    m_pList = static_cast<ParameterList*>(variable);
}

void* ParameterParameterList::GetVariablePointer()
{
    return m_pList;
}

void ParameterParameterList::operator=(const Parameter& other)
{
    ValueBytes::CopyValueOfSameType<ParameterList*>(*this, other);
}

void ParameterParameterList::GetValue(void* buffer, unsigned int) const
{
    ValueBytes::CopyOut(buffer, m_pList);
}

void ParameterParameterList::SetValue(const void* buffer, unsigned int)
{
    SetValue(ValueBytes::CopyIn<ParameterList*>(buffer));
}

void ParameterParameterList::GetDisplayValue(std::string& text) const
{
    text = "ParameterList";
}

void ParameterParameterList::GetValue(ParameterList*& value) const
{
    value = m_pList;
}

void ParameterParameterList::SetValue(ParameterList* value)
{
    ChangeValue(value, [&] { m_pList = value; });
}
