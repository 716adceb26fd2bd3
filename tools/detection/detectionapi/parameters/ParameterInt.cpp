/*
 * Implements a parameter over an int owned by its creator. Every write of a value ends in the
 * typed SetValue, whose store runs only if ChangeValue lets it, while rebinding merely swaps the
 * pointer.
 */
#include "detectionapi/parameters/ParameterInt.h"

#include "detectionapi/parameters/internal/FormatNumber.h"
#include "detectionapi/parameters/internal/ValueBytes.h"

ParameterInt::ParameterInt(int* variable) : m_Variable(variable)
{
}

ParameterInt::ParameterInt(const ParameterInt& other) = default;

ParameterInt& ParameterInt::operator=(const ParameterInt& other)
{
    m_Variable = other.m_Variable;
    return *this;
}

ParameterInt::~ParameterInt() = default;

ParameterType ParameterInt::Type() const
{
    return ParameterTypeInt;
}

void ParameterInt::SetVariablePointer(void* variable)
{
    // The pointer's type is lost on the way in, so the caller must pass the address of an int;
    // nothing here can check it.
    m_Variable = static_cast<int*>(variable);
}

void* ParameterInt::GetVariablePointer()
{
    return m_Variable;
}

void ParameterInt::operator=(const Parameter& other)
{
    ParametersInternal::CopyValueOfSameType<int>(*this, other);
}

void ParameterInt::GetValue(void* buffer, unsigned int) const
{
    ParametersInternal::CopyOut(buffer, *m_Variable);
}

void ParameterInt::SetValue(const void* buffer, unsigned int)
{
    SetValue(ParametersInternal::CopyIn<int>(buffer));
}

void ParameterInt::GetDisplayValue(std::string& text) const
{
    // "%li" expects a long, which is wider than int on some platforms, hence the cast.
    ParametersInternal::FormatNumber(text, "%li", static_cast<long>(*m_Variable));
}

void ParameterInt::GetValue(int& value) const
{
    value = *m_Variable;
}

void ParameterInt::SetValue(int value)
{
    ChangeValue(&value, [&] { *m_Variable = value; });
}
