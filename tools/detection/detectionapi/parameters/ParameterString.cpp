#include "detectionapi/parameters/ParameterString.h"

ParameterString::ParameterString(std::string* variable) : m_pVariable(variable)
{
}

ParameterString::ParameterString(const ParameterString& other) = default;

ParameterString& ParameterString::operator=(const ParameterString& other)
{
    m_pVariable = other.m_pVariable;
    return *this;
}

ParameterString::~ParameterString() = default;

ParameterType ParameterString::Type() const
{
    return ParameterTypeString;
}

void ParameterString::SetVariablePointer(void* variable)
{
    m_pVariable = static_cast<std::string*>(variable);
}

void* ParameterString::GetVariablePointer()
{
    return m_pVariable;
}

void ParameterString::operator=(const Parameter& other)
{
    // Type() is virtual: a file parameter compares as type 7 here.
    if (other.Type() != Type())
        return;
    std::string value;
    other.GetValue(&value, 0);
    SetValue(value.c_str());
}

void ParameterString::GetValue(void* buffer, unsigned int) const
{
    *static_cast<std::string*>(buffer) = *m_pVariable;
}

void ParameterString::SetValue(const void* buffer, unsigned int)
{
    SetValue(static_cast<const char*>(buffer));
}

void ParameterString::GetDisplayValue(std::string& text) const
{
    text = *m_pVariable;
}

void ParameterString::GetValue(std::string& value) const
{
    value = *m_pVariable;
}

void ParameterString::SetValue(const char* value)
{
    ChangeValue(value, [&] { *m_pVariable = value; });
}
