#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/parameters/Parameter.h"

#include <string>

/// A parameter bound to a float variable (32-bit IEEE-754). Type 1; displays as
/// "%.10g" of the value as a double.
/// Untyped reads and writes use the value's 4 bytes.
class DETECTIONAPI_EXPORT ParameterFloat : public Parameter
{
public:
    /// Bound to the variable, which it never owns; base defaults otherwise.
    explicit ParameterFloat(float* variable);
    /// Copies the base fields and the binding: both read and write the same variable.
    ParameterFloat(const ParameterFloat& other);
    /// Takes over only the binding; identity, texts, flags and observers stay.
    ParameterFloat& operator=(const ParameterFloat& other);

    /// ParameterTypeFloat.
    ParameterType Type() const override;
    /// Binds to another float; tells no observer.
    void SetVariablePointer(void* variable) override;
    /// The bound float.
    void* GetVariablePointer() override;
    /// From another parameter of type 1: its value, through the change protocol; else nothing.
    void operator=(const Parameter& other) override;
    /// The value's 4 bytes into the buffer; the size is ignored.
    void GetValue(void* buffer, unsigned int size) const override;
    /// The buffer's first 4 bytes as the value, through the typed write; the size is ignored.
    void SetValue(const void* buffer, unsigned int size) override;
    /// The value in "%.10g" form, converted to double.
    void GetDisplayValue(std::string& text) const override;
    /// Copies the bound value out; tells no observer.
    virtual void GetValue(float& value) const;
    /// Asks the observers about the address of the value; if none vetoes and the parameter is
    /// writable, writes it and sends the translate notification; always sends the changed one.
    virtual void SetValue(float value);

protected:
    ~ParameterFloat() override;

private:
    float* m_Variable;
};
