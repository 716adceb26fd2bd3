#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/parameters/DoubleZeroString.h"
#include "detectionapi/parameters/Parameter.h"

#include <string>
#include <vector>

/// A choice out of a fixed list of texts, with an optional description per choice. The value is
/// the index of the selected choice, kept in an int variable that the creator owns; the choices
/// and descriptions belong to the parameter. Type 3; displays as the selected choice's text.
/// Indices are never checked: one outside the choices displays as an empty text.
class DETECTIONAPI_EXPORT ParameterEnum : public Parameter
{
public:
    /// Choices from a text in which every choice is terminated by ";" ("a;b;c;" gives three;
    /// text after the last ";" is no choice; ";;" gives an empty choice). No descriptions.
    ParameterEnum(const std::string& choiceText, int* variable);
    /// One choice per element of the first vector, each with the description of the same index.
    /// Descriptions missing from a shorter second vector are empty texts.
    ParameterEnum(const std::vector<std::string>& choices, const std::vector<std::string>& descriptions,
                  int* variable);
    /// Choices copied from the list. No descriptions.
    ParameterEnum(const DoubleZeroString& choices, int* variable);
    /// Copies the base fields, the binding, the choices and the descriptions.
    ParameterEnum(const ParameterEnum& other);
    /// Takes over only the binding, the choices and the descriptions; identity, texts, flags and
    /// observers stay.
    ParameterEnum& operator=(const ParameterEnum& other);

    /// ParameterTypeEnum.
    ParameterType Type() const override;
    /// Binds to another index variable; tells no observer.
    void SetVariablePointer(void* variable) override;
    /// The bound index variable.
    void* GetVariablePointer() override;
    /// From another enumeration: its selected index (not its choices), through the change
    /// protocol; else nothing.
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
    /// Sets the text to the choice at the index, or to an empty text past the last choice.
    virtual void GetChoiceAt(std::string& text, unsigned int index) const;
    /// Replaces the list's entries with every choice, in order.
    virtual void GetChoices(DoubleZeroString& choices) const;
    /// The number of choices.
    virtual unsigned int GetChoiceCount() const;
    /// Whether there is at least one description.
    virtual bool DescriptionsAvailable();
    /// The description at the index; empty past the last one or when there are none.
    virtual std::string GetDescription(unsigned int index);
    /// The descriptions as one double-NUL list, valid while the parameter lives and its
    /// descriptions are not replaced.
    virtual const char* GetAllDescriptions() const;

    using Parameter::GetDescription;

protected:
    ~ParameterEnum() override;

private:
    int* m_Variable;
    DoubleZeroString m_Choices;
    DoubleZeroString m_Descriptions;
};
