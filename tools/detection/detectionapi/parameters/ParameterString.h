#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/parameters/Parameter.h"

#include <string>

/// A parameter bound to a std::string variable. Type 2; displays as the text itself.
/// The untyped read fills a std::string object; the untyped write takes a NUL-terminated text.
class DETECTIONAPI_EXPORT ParameterString : public Parameter
{
public:
    /// Bound to the variable, which it never owns; base defaults otherwise.
    explicit ParameterString(std::string* variable);
    /// Copies the base fields and the binding: both read and write the same variable.
    ParameterString(const ParameterString& other);
    /// Takes over only the binding; identity, texts, flags and observers stay.
    ParameterString& operator=(const ParameterString& other);

    /// ParameterTypeString.
    ParameterType Type() const override;
    /// Binds to another std::string; tells no observer.
    void SetVariablePointer(void* variable) override;
    /// The bound std::string.
    void* GetVariablePointer() override;
    /// From another parameter of the same type: its text, through the change protocol; else
    /// nothing (a text and a file parameter do not copy into each other).
    void operator=(const Parameter& other) override;
    /// The buffer is a std::string object; it is assigned the bound text. The size is ignored.
    void GetValue(void* buffer, unsigned int size) const override;
    /// The buffer is a NUL-terminated text, written through the typed write. The size is ignored.
    void SetValue(const void* buffer, unsigned int size) override;
    /// The bound text itself.
    void GetDisplayValue(std::string& text) const override;
    /// Copies the bound text out; tells no observer.
    virtual void GetValue(std::string& value) const;
    /// Asks the observers about the text itself; if none vetoes and the parameter is writable,
    /// assigns it and sends the translate notification; always sends the changed one.
    virtual void SetValue(const char* value);

protected:
    ~ParameterString() override;

private:
    std::string* m_Variable;
};
