/*
 * Forwards reads straight to the bound std::string and brings the writes together in one place.
 * The untyped write and the assignment from another parameter both end in the typed write, which
 * hands ChangeValue the actual assignment as a callback. The pointer is not checked, so a variable
 * must be bound before a value is read or written.
 */
#include "detectionapi/parameters/ParameterString.h"

ParameterString::ParameterString(std::string* variable) : m_Variable(variable)
{
}

ParameterString::ParameterString(const ParameterString& other) = default;

ParameterString& ParameterString::operator=(const ParameterString& other)
{
    m_Variable = other.m_Variable;
    return *this;
}

ParameterString::~ParameterString() = default;

ParameterType ParameterString::Type() const
{
    return ParameterTypeString;
}

void ParameterString::SetVariablePointer(void* variable)
{
    m_Variable = static_cast<std::string*>(variable);
}

void* ParameterString::GetVariablePointer()
{
    return m_Variable;
}

void ParameterString::operator=(const Parameter& other)
{
    // Type() is virtual: a file parameter compares as type 7 here.
    if (other.Type() != Type())
        return;
    // The untyped read assigns to an existing std::string object, so a local one has to take the
    // text first.
    std::string value;
    other.GetValue(&value, 0);
    SetValue(value.c_str());
}

void ParameterString::GetValue(void* buffer, unsigned int) const
{
    *static_cast<std::string*>(buffer) = *m_Variable;
}

void ParameterString::SetValue(const void* buffer, unsigned int)
{
    SetValue(static_cast<const char*>(buffer));
}

void ParameterString::GetDisplayValue(std::string& text) const
{
    text = *m_Variable;
}

void ParameterString::GetValue(std::string& value) const
{
    value = *m_Variable;
}

void ParameterString::SetValue(const char* value)
{
    ChangeValue(value, [&] { *m_Variable = value; });
}
