/*
 * Implements the parameter operations on one bool that belongs to someone else. Untyped writes and
 * assignment from a Parameter both end in SetValue(bool), so vetoes and notifications are handled
 * in one place; reads go straight to the variable.
 */
#include "detectionapi/parameters/ParameterBool.h"

#include "detectionapi/parameters/internal/FormatNumber.h"
#include "detectionapi/parameters/internal/ValueBytes.h"

ParameterBool::ParameterBool(bool* variable) : m_Variable(variable)
{
}

ParameterBool::ParameterBool(const ParameterBool& other) = default;

// Chosen when the right side is statically a ParameterBool: it rebinds the pointer and tells no
// observer, while the Parameter overload copies the value.
ParameterBool& ParameterBool::operator=(const ParameterBool& other)
{
    m_Variable = other.m_Variable;
    return *this;
}

ParameterBool::~ParameterBool() = default;

ParameterType ParameterBool::Type() const
{
    return ParameterTypeBool;
}

void ParameterBool::SetVariablePointer(void* variable)
{
    m_Variable = static_cast<bool*>(variable);
}

void* ParameterBool::GetVariablePointer()
{
    return m_Variable;
}

void ParameterBool::operator=(const Parameter& other)
{
    // Must precede GetValue: another type writes its own layout, which may need more than the
    // single byte provided here.
    if (other.Type() != Type())
        return;
    unsigned char byte = 0;
    other.GetValue(&byte, sizeof byte);
    SetValue(byte != 0);
}

void ParameterBool::GetValue(void* buffer, unsigned int) const
{
    ParametersInternal::CopyOut(buffer, static_cast<unsigned char>(*m_Variable ? 1 : 0));
}

void ParameterBool::SetValue(const void* buffer, unsigned int)
{
    // A byte other than 0 or 1 is no valid bool; any non-zero byte means true.
    SetValue(ParametersInternal::CopyIn<unsigned char>(buffer) != 0);
}

void ParameterBool::GetDisplayValue(std::string& text) const
{
    ParametersInternal::FormatNumber(text, "%lu", static_cast<unsigned long>(*m_Variable ? 1 : 0));
}

void ParameterBool::GetValue(bool& value) const
{
    value = *m_Variable;
}

// Observers get the address of this local copy, valid only during the call; the bound variable
// still holds the old value while they decide.
void ParameterBool::SetValue(bool value)
{
    ChangeValue(&value, [&] { *m_Variable = value; });
}
