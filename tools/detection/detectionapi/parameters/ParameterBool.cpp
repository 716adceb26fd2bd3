#include "detectionapi/parameters/ParameterBool.h"

#include "detectionapi/parameters/internal/FormatNumber.h"
#include "detectionapi/parameters/internal/ValueBytes.h"

ParameterBool::ParameterBool(bool* variable) : m_pVariable(variable)
{
}

ParameterBool::ParameterBool(const ParameterBool& other) = default;

ParameterBool& ParameterBool::operator=(const ParameterBool& other)
{
    m_pVariable = other.m_pVariable;
    return *this;
}

ParameterBool::~ParameterBool() = default;

ParameterType ParameterBool::Type() const
{
    return ParameterTypeBool;
}

void ParameterBool::SetVariablePointer(void* variable)
{
    m_pVariable = static_cast<bool*>(variable);
}

void* ParameterBool::GetVariablePointer()
{
    return m_pVariable;
}

void ParameterBool::operator=(const Parameter& other)
{
    if (other.Type() != Type())
        return;
    unsigned char byte = 0;
    other.GetValue(&byte, sizeof byte);
    SetValue(byte != 0);
}

void ParameterBool::GetValue(void* buffer, unsigned int) const
{
    ValueBytes::CopyOut(buffer, static_cast<unsigned char>(*m_pVariable ? 1 : 0));
}

void ParameterBool::SetValue(const void* buffer, unsigned int)
{
    // A byte other than 0 or 1 is no valid bool; any non-zero byte means true.
    SetValue(ValueBytes::CopyIn<unsigned char>(buffer) != 0);
}

void ParameterBool::GetDisplayValue(std::string& text) const
{
    ParameterText::FormatNumber(text, "%lu", static_cast<unsigned long>(*m_pVariable ? 1 : 0));
}

void ParameterBool::GetValue(bool& value) const
{
    value = *m_pVariable;
}

void ParameterBool::SetValue(bool value)
{
    ChangeValue(&value, [&] { *m_pVariable = value; });
}
