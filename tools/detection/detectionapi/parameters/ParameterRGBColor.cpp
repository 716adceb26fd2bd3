/*
 * Binds a parameter to a colour variable and converts between the colour, raw bytes and decimal
 * text. Writes from a buffer or another parameter end in the typed SetValue, where the change
 * protocol decides whether the variable is updated. The variable is dereferenced on reads and
 * writes, so it must be set before either.
 */
#include "detectionapi/parameters/ParameterRGBColor.h"

#include "detectionapi/parameters/internal/FormatNumber.h"
#include "detectionapi/parameters/internal/ValueBytes.h"

static_assert(sizeof(Parameter::Color) == 8, "the untyped read hands out the colour's 8 bytes");

namespace
{
// One channel: 1 to 3 decimal digits with a value up to 255. Advances text past the digits.
bool ParseChannel(const char*& text, unsigned char& channel)
{
    unsigned int value = 0;
    int digits = 0;
    // Stopping after three digits keeps the value at 999 or less, so it cannot overflow.
    while (*text >= '0' && *text <= '9' && digits < 3)
    {
        value = value * 10 + static_cast<unsigned int>(*text - '0');
        ++text;
        ++digits;
    }
    // "255" builds up as 2, 25, 255 and passes; "256" is too large, and "1000" fails because a
    // digit remains after 100. Leading zeros are accepted: "007" gives 7.
    if (digits == 0 || value > 255 || (*text >= '0' && *text <= '9'))
        return false;
    channel = static_cast<unsigned char>(value);
    return true;
}
}

ParameterRGBColor::ParameterRGBColor(Parameter::Color* variable, Parameter::Color::ColorFormat format)
    : m_Variable(variable),
      m_Type(format == Parameter::Color::ColorFormatRGBA ? ParameterTypeRGBAColor : ParameterTypeRGBColor)
{
}

ParameterRGBColor::ParameterRGBColor(const ParameterRGBColor& other) = default;

ParameterRGBColor& ParameterRGBColor::operator=(const ParameterRGBColor& other)
{
    m_Variable = other.m_Variable;
    m_Type = other.m_Type;
    return *this;
}

ParameterRGBColor::~ParameterRGBColor() = default;

ParameterType ParameterRGBColor::Type() const
{
    return m_Type;
}

void ParameterRGBColor::SetVariablePointer(void* variable)
{
    m_Variable = static_cast<Parameter::Color*>(variable);
}

void* ParameterRGBColor::GetVariablePointer()
{
    return m_Variable;
}

void ParameterRGBColor::operator=(const Parameter& other)
{
    ParametersInternal::CopyValueOfSameType<Parameter::Color>(*this, other);
}

void ParameterRGBColor::GetValue(void* buffer, unsigned int) const
{
    ParametersInternal::CopyOut(buffer, *m_Variable);
}

void ParameterRGBColor::SetValue(const void* buffer, unsigned int)
{
    const unsigned char* channels = static_cast<const unsigned char*>(buffer);
    // Starts from the current colour because only four channel bytes are read from the buffer,
    // while the struct has eight; the remainder keeps its present content.
    Parameter::Color value = *m_Variable;
    value.Red = channels[0];
    value.Green = channels[1];
    value.Blue = channels[2];
    value.Alpha = channels[3];
    SetValue(value);
}

void ParameterRGBColor::GetDisplayValue(std::string& text) const
{
    const Parameter::Color& color = *m_Variable;
    ParametersInternal::FormatNumber(text, "%u,%u,%u,%u", unsigned{color.Red}, unsigned{color.Green},
                                unsigned{color.Blue}, unsigned{color.Alpha});
}

void ParameterRGBColor::GetValue(Parameter::Color& value) const
{
    value = *m_Variable;
}

void ParameterRGBColor::SetValue(Parameter::Color value)
{
    ChangeValue(&value, [&] { *m_Variable = value; });
}

bool ParameterRGBColor::ParseDisplayValue(const char* text, Parameter::Color& color)
{
    if (text == nullptr)
        return false;
    // Channels are collected locally, so a failed parse leaves the caller's colour untouched.
    unsigned char channels[4];
    for (int i = 0; i < 4; ++i)
    {
        if (!ParseChannel(text, channels[i]))
            return false;
        // A comma must follow the first three channels and the terminator the fourth. "1,2,3"
        // fails at the third, and "1,2,3,4," at the fourth.
        if (*text != (i < 3 ? ',' : '\0'))
            return false;
        ++text;
    }
    color.Red = channels[0];
    color.Green = channels[1];
    color.Blue = channels[2];
    color.Alpha = channels[3];
    return true;
}
