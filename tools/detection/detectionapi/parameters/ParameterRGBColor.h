#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/parameters/Parameter.h"

#include <string>

/// A parameter bound to a Parameter::Color variable. It reports type 6 when made with colour
/// format 1 (RGBA), otherwise type 5; the format is not kept in the colour. It displays the four
/// channels as decimal numbers "red,green,blue,alpha", a form ParseDisplayValue reads back.
class DETECTIONAPI_EXPORT ParameterRGBColor : public Parameter
{
public:
    /// Bound to the variable, which it never owns; type 6 for format 1, else type 5.
    ParameterRGBColor(Parameter::Color* variable, Parameter::Color::ColorFormat format);
    /// Copies the base fields, the binding and the type.
    ParameterRGBColor(const ParameterRGBColor& other);
    /// Takes over only the binding and the type; identity, texts, flags and observers stay.
    ParameterRGBColor& operator=(const ParameterRGBColor& other);

    /// ParameterTypeRGBAColor or ParameterTypeRGBColor, as fixed at construction.
    ParameterType Type() const override;
    /// Binds to another colour; tells no observer.
    void SetVariablePointer(void* variable) override;
    /// The bound colour.
    void* GetVariablePointer() override;
    /// From another colour parameter of the same type (5 or 6): its colour, through the change
    /// protocol; else nothing.
    void operator=(const Parameter& other) override;
    /// The whole 8-byte colour into the buffer; the size is ignored.
    void GetValue(void* buffer, unsigned int size) const override;
    /// The buffer's first 4 bytes become the red, green, blue and alpha channels, in that order,
    /// through the typed write; the colour's first member keeps its value. The size is ignored.
    void SetValue(const void* buffer, unsigned int size) override;
    /// The channels as "red,green,blue,alpha", each a decimal number from 0 to 255.
    void GetDisplayValue(std::string& text) const override;
    /// Copies the bound colour out; tells no observer.
    virtual void GetValue(Parameter::Color& value) const;
    /// Asks the observers about the address of the colour; if none vetoes and the parameter is
    /// writable, writes it and sends the translate notification; always sends the changed one.
    virtual void SetValue(Parameter::Color value);

    /// Reads a display text back: on success sets the four channels of the colour (its first
    /// member stays) and returns true; on a text that is not four numbers from 0 to 255 separated
    /// by commas returns false and leaves the colour alone.
    static bool ParseDisplayValue(const char* text, Parameter::Color& color);

protected:
    ~ParameterRGBColor() override;

private:
    Parameter::Color* m_Variable;
    ParameterType m_Type;
};
