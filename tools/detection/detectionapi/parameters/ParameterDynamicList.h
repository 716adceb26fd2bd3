#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/parameters/DoubleZeroString.h"
#include "detectionapi/parameters/Parameter.h"

#include <string>

/// A choice out of a list of texts that the creator owns and may change while the parameter
/// exists; the parameter always reads the list's current content. The value is the index of the
/// selected choice, kept in an int variable that the creator owns. Type 10; displays as the
/// selected choice's text. Indices are never checked.
class DETECTIONAPI_EXPORT ParameterDynamicList : public Parameter
{
public:
    /// Refers to the choice list and binds the index variable; owns neither. The list must
    /// outlive the parameter.
    ParameterDynamicList(DoubleZeroString* choices, int* variable);
    /// Copies the base fields, the binding and the choice list pointer.
    ParameterDynamicList(const ParameterDynamicList& other);
    /// Takes over only the binding and the choice list pointer; identity, texts, flags and
    /// observers stay.
    ParameterDynamicList& operator=(const ParameterDynamicList& other);

    /// ParameterTypeDynamicList.
    ParameterType Type() const override;
    /// Binds to another index variable; tells no observer.
    void SetVariablePointer(void* variable) override;
    /// The bound index variable.
    void* GetVariablePointer() override;
    /// From another dynamic list: its selected index, through the change protocol. The choices
    /// stay: they belong to this parameter's creator. From any other type: nothing.
    void operator=(const Parameter& other) override;
    /// The index's 4 bytes into the buffer; the size is ignored.
    void GetValue(void* buffer, unsigned int size) const override;
    /// The buffer's first 4 bytes as the index, through the typed write; the size is ignored.
    void SetValue(const void* buffer, unsigned int size) override;
    /// The text of the selected choice; empty when the index is outside the choices.
    void GetDisplayValue(std::string& text) const override;
    /// Copies the selected index out; tells no observer.
    virtual void GetValue(int& value) const;
    /// The change protocol with the address of the index; any index is stored.
    virtual void SetValue(int value);
    /// Replaces the entries of the creator's list with every entry of the given one, then sends
    /// the changed notification. Asks no observer, ignores the read-only flag, sends no
    /// translate notification and keeps the selected index.
    virtual void SetChoices(DoubleZeroString choices);
    /// Sets the text to the choice at the index, or to an empty text past the last choice.
    virtual void GetChoiceAt(std::string& text, unsigned int index) const;
    /// Replaces the list's entries with every choice, in order.
    virtual void GetChoices(DoubleZeroString& choices) const;
    /// The number of choices now in the creator's list.
    virtual unsigned int GetChoiceCount() const;

protected:
    ~ParameterDynamicList() override;

private:
    int* m_Variable;
    DoubleZeroString* m_Choices;
};
