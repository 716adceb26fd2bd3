/*
 * Wraps a pointer to another list as a parameter value, so lists can form a tree. Reads and writes
 * concern the pointer alone, while observer registration descends into the list it refers to.
 * Typed and untyped writes meet in one method that runs the change protocol.
 */
#include "detectionapi/parameters/ParameterParameterList.h"

#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/parameters/internal/ValueBytes.h"

ParameterParameterList::ParameterParameterList(ParameterList* list) : m_List(list)
{
}

ParameterParameterList::ParameterParameterList(const ParameterParameterList& other) = default;

ParameterParameterList& ParameterParameterList::operator=(const ParameterParameterList& other)
{
    m_List = other.m_List;
    return *this;
}

ParameterParameterList::~ParameterParameterList() = default;

ParameterType ParameterParameterList::Type() const
{
    return ParameterTypeParameterList;
}

void ParameterParameterList::AddObserver(IParameterObserver* observer)
{
    // Registers here first, then descends. Nested lists call back into this method, so lists must
    // not contain each other in a cycle, or the recursion would not end.
    Parameter::AddObserver(observer);
    if (m_List != nullptr)
        m_List->AddObserverToParameters(observer);
}

void ParameterParameterList::RemoveObserver(IParameterObserver* observer)
{
    Parameter::RemoveObserver(observer);
    if (m_List != nullptr)
        m_List->RemoveObserverToParameters(observer);
}

void ParameterParameterList::SetVariablePointer(void* variable)
{
    // Observers registered through the old list stay on its parameters, and a later RemoveObserver
    // walks only the new list.
    m_List = static_cast<ParameterList*>(variable);
}

void* ParameterParameterList::GetVariablePointer()
{
    return m_List;
}

void ParameterParameterList::operator=(const Parameter& other)
{
    ParametersInternal::CopyValueOfSameType<ParameterList*>(*this, other);
}

void ParameterParameterList::GetValue(void* buffer, unsigned int) const
{
    ParametersInternal::CopyOut(buffer, m_List);
}

void ParameterParameterList::SetValue(const void* buffer, unsigned int)
{
    SetValue(ParametersInternal::CopyIn<ParameterList*>(buffer));
}

void ParameterParameterList::GetDisplayValue(std::string& text) const
{
    text = "ParameterList";
}

void ParameterParameterList::GetValue(ParameterList*& value) const
{
    value = m_List;
}

void ParameterParameterList::SetValue(ParameterList* value)
{
    ChangeValue(value, [&] { m_List = value; });
}
