/*
 * Implements a parameter over a float owned by its creator, with typed and untyped access to the
 * same variable. Untyped writes are converted and passed to the typed write, so both follow the
 * same change protocol, while reads take the variable directly.
 */
#include "detectionapi/parameters/ParameterFloat.h"

#include "detectionapi/parameters/internal/NumberText.h"
#include "detectionapi/parameters/internal/ValueBytes.h"

ParameterFloat::ParameterFloat(float* variable) : m_Variable(variable)
{
}

ParameterFloat::ParameterFloat(const ParameterFloat& other) = default;

ParameterFloat& ParameterFloat::operator=(const ParameterFloat& other)
{
    m_Variable = other.m_Variable;
    return *this;
}

ParameterFloat::~ParameterFloat() = default;

ParameterType ParameterFloat::Type() const
{
    return ParameterTypeFloat;
}

void ParameterFloat::SetVariablePointer(void* variable)
{
    m_Variable = static_cast<float*>(variable);
}

void* ParameterFloat::GetVariablePointer()
{
    return m_Variable;
}

void ParameterFloat::operator=(const Parameter& other)
{
    ParametersInternal::CopyValueOfSameType<float>(*this, other);
}

void ParameterFloat::GetValue(void* buffer, unsigned int) const
{
    ParametersInternal::CopyOut(buffer, *m_Variable);
}

void ParameterFloat::SetValue(const void* buffer, unsigned int)
{
    SetValue(ParametersInternal::CopyIn<float>(buffer));
}

void ParameterFloat::GetDisplayValue(std::string& text) const
{
    // The display text is also what the registry writer stores: the C locale's "%.10g", whatever
    // the host's locale.
    char buffer[64];
    // Ten digits are more than a float holds, so rounding in the binary value shows: 0.1f displays
    // as 0.1000000015.
    ParametersInternal::FormatGeneral(static_cast<double>(*m_Variable), 10, buffer, sizeof buffer);
    text = buffer;
}

void ParameterFloat::GetValue(float& value) const
{
    value = *m_Variable;
}

void ParameterFloat::SetValue(float value)
{
    // The address is that of the argument, so observers judge the proposed value while the bound
    // variable still holds the old one.
    ChangeValue(&value, [&] { *m_Variable = value; });
}
