#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/parameters/Parameter.h"

#include <string>

/// A parameter bound to a bool variable. Type 4; displays as "0" or "1".
/// Untyped reads and writes use one byte.
class DETECTIONAPI_EXPORT ParameterBool : public Parameter
{
public:
    /// Bound to the variable, which it never owns; base defaults otherwise.
    explicit ParameterBool(bool* variable);
    /// Copies the base fields and the binding: both read and write the same variable.
    ParameterBool(const ParameterBool& other);
    /// Takes over only the binding; identity, texts, flags and observers stay.
    ParameterBool& operator=(const ParameterBool& other);

    /// ParameterTypeBool.
    ParameterType Type() const override;
    /// Binds to another bool; tells no observer.
    void SetVariablePointer(void* variable) override;
    /// The bound bool.
    void* GetVariablePointer() override;
    /// From another parameter of type 4: its value, through the change protocol; else nothing.
    void operator=(const Parameter& other) override;
    /// The value as one byte into the buffer; the size is ignored.
    void GetValue(void* buffer, unsigned int size) const override;
    /// The buffer's first byte as the value (non-zero: true), through the typed write; the size is ignored.
    void SetValue(const void* buffer, unsigned int size) override;
    /// "1" for true, "0" for false (the number in "%lu" form).
    void GetDisplayValue(std::string& text) const override;
    /// Copies the bound value out; tells no observer.
    virtual void GetValue(bool& value) const;
    /// Asks the observers about the address of the value; if none vetoes and the parameter is
    /// writable, writes it and sends the translate notification; always sends the changed one.
    virtual void SetValue(bool value);

protected:
    ~ParameterBool() override;

private:
    bool* m_Variable;
};
