#include "detectionapi/parameters/ParameterInt.h"

#include "detectionapi/parameters/internal/FormatNumber.h"
#include "detectionapi/parameters/internal/ValueBytes.h"

ParameterInt::ParameterInt(int* variable) : m_pVariable(variable)
{
}

ParameterInt::ParameterInt(const ParameterInt& other) = default;

ParameterInt& ParameterInt::operator=(const ParameterInt& other)
{
    m_pVariable = other.m_pVariable;
    return *this;
}

ParameterInt::~ParameterInt() = default;

ParameterType ParameterInt::Type() const
{
    return ParameterTypeInt;
}

void ParameterInt::SetVariablePointer(void* variable)
{
    m_pVariable = static_cast<int*>(variable);
}

void* ParameterInt::GetVariablePointer()
{
    return m_pVariable;
}

void ParameterInt::operator=(const Parameter& other)
{
    ValueBytes::CopyValueOfSameType<int>(*this, other);
}

void ParameterInt::GetValue(void* buffer, unsigned int) const
{
    ValueBytes::CopyOut(buffer, *m_pVariable);
}

void ParameterInt::SetValue(const void* buffer, unsigned int)
{
    SetValue(ValueBytes::CopyIn<int>(buffer));
}

void ParameterInt::GetDisplayValue(std::string& text) const
{
    ParameterText::FormatNumber(text, "%li", static_cast<long>(*m_pVariable));
}

void ParameterInt::GetValue(int& value) const
{
    value = *m_pVariable;
}

void ParameterInt::SetValue(int value)
{
    ChangeValue(&value, [&] { *m_pVariable = value; });
}
