#include "detectionapi/parameters/ParameterFloat.h"

#include "detectionapi/parameters/internal/NumberText.h"
#include "detectionapi/parameters/internal/ValueBytes.h"

ParameterFloat::ParameterFloat(float* variable) : m_pVariable(variable)
{
}

ParameterFloat::ParameterFloat(const ParameterFloat& other) = default;

ParameterFloat& ParameterFloat::operator=(const ParameterFloat& other)
{
    m_pVariable = other.m_pVariable;
    return *this;
}

ParameterFloat::~ParameterFloat() = default;

ParameterType ParameterFloat::Type() const
{
    return ParameterTypeFloat;
}

void ParameterFloat::SetVariablePointer(void* variable)
{
    m_pVariable = static_cast<float*>(variable);
}

void* ParameterFloat::GetVariablePointer()
{
    return m_pVariable;
}

void ParameterFloat::operator=(const Parameter& other)
{
    ValueBytes::CopyValueOfSameType<float>(*this, other);
}

void ParameterFloat::GetValue(void* buffer, unsigned int) const
{
    ValueBytes::CopyOut(buffer, *m_pVariable);
}

void ParameterFloat::SetValue(const void* buffer, unsigned int)
{
    SetValue(ValueBytes::CopyIn<float>(buffer));
}

void ParameterFloat::GetDisplayValue(std::string& text) const
{
    // The display text is also what the registry writer stores: the C locale's "%.10g", whatever
    // the host's locale.
    text = NumberText::FormatGeneral(static_cast<double>(*m_pVariable), 10);
}

void ParameterFloat::GetValue(float& value) const
{
    value = *m_pVariable;
}

void ParameterFloat::SetValue(float value)
{
    ChangeValue(&value, [&] { *m_pVariable = value; });
}
