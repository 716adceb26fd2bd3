#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/parameters/Parameter.h"

#include <string>

/// A parameter bound to an int variable (signed 32-bit). Type 0; displays as "%li".
/// Untyped reads and writes use the value's 4 bytes.
class DETECTIONAPI_EXPORT ParameterInt : public Parameter
{
public:
    /// Bound to the variable, which it never owns; base defaults otherwise.
    explicit ParameterInt(int* variable);
    /// Copies the base fields and the binding: both read and write the same variable.
    ParameterInt(const ParameterInt& other);
    /// Takes over only the binding; identity, texts, flags and observers stay.
    ParameterInt& operator=(const ParameterInt& other);

    /// ParameterTypeInt.
    ParameterType Type() const override;
    /// Binds to another int; tells no observer.
    void SetVariablePointer(void* variable) override;
    /// The bound int.
    void* GetVariablePointer() override;
    /// From another parameter of type 0: its value, through the change protocol; else nothing.
    void operator=(const Parameter& other) override;
    /// The value's 4 bytes into the buffer; the size is ignored.
    void GetValue(void* buffer, unsigned int size) const override;
    /// The buffer's first 4 bytes as the value, through the typed write; the size is ignored.
    void SetValue(const void* buffer, unsigned int size) override;
    /// The value in "%li" form.
    void GetDisplayValue(std::string& text) const override;
    /// Copies the bound value out; tells no observer.
    virtual void GetValue(int& value) const;
    /// Asks the observers about the address of the value; if none vetoes and the parameter is
    /// writable, writes it and sends the translate notification; always sends the changed one.
    virtual void SetValue(int value);

protected:
    ~ParameterInt() override;

private:
    int* m_Variable;
};
