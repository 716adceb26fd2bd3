/*
 * Implements a choice parameter that owns its choice texts and descriptions but borrows the int
 * holding the selected index. The constructors fill the lists, and after that only assignment from
 * another ParameterEnum replaces them. Choices and descriptions are looked up by the same index,
 * with an empty text for one past the end.
 */
#include "detectionapi/parameters/ParameterEnum.h"

#include "detectionapi/parameters/internal/ChoiceText.h"
#include "detectionapi/parameters/internal/ValueBytes.h"

ParameterEnum::ParameterEnum(const std::string& choiceText, int* variable) : m_Variable(variable)
{
    // Every choice ends with ";"; what follows the last ";" is no choice.
    std::string::size_type start = 0;
    // For "a;b;c" the ";" at 1 yields "a" and moves start to 2, the one at 3 yields "b" and moves
    // start to 4, and the next search finds nothing, so "c" is dropped.
    for (std::string::size_type end = choiceText.find(';'); end != std::string::npos;
         end = choiceText.find(';', start))
    {
        m_Choices.Add(choiceText.substr(start, end - start).c_str());
        start = end + 1;
    }
}

ParameterEnum::ParameterEnum(const std::vector<std::string>& choices, const std::vector<std::string>& descriptions,
                             int* variable)
    : m_Variable(variable)
{
    for (std::size_t i = 0; i < choices.size(); ++i)
    {
        m_Choices.Add(choices[i].c_str());
        // Padding with empty texts keeps both lists in step, so one index names a choice and its
        // description. Three choices with one description give that text and two empty ones;
        // descriptions beyond the last choice are ignored.
        m_Descriptions.Add(i < descriptions.size() ? descriptions[i].c_str() : "");
    }
}

ParameterEnum::ParameterEnum(const DoubleZeroString& choices, int* variable) : m_Variable(variable), m_Choices(choices)
{
}

ParameterEnum::ParameterEnum(const ParameterEnum& other) = default;

ParameterEnum& ParameterEnum::operator=(const ParameterEnum& other)
{
    // The binding is shared while the lists are copied: afterwards both parameters select through
    // the same int, each with its own texts.
    m_Variable = other.m_Variable;
    m_Choices = other.m_Choices;
    m_Descriptions = other.m_Descriptions;
    return *this;
}

ParameterEnum::~ParameterEnum() = default;

ParameterType ParameterEnum::Type() const
{
    return ParameterTypeEnum;
}

void ParameterEnum::SetVariablePointer(void* variable)
{
    m_Variable = static_cast<int*>(variable);
}

void* ParameterEnum::GetVariablePointer()
{
    return m_Variable;
}

void ParameterEnum::operator=(const Parameter& other)
{
    // Only the number travels: index 2 selects this parameter's own third choice, whatever its
    // text.
    ParametersInternal::CopyValueOfSameType<int>(*this, other);
}

void ParameterEnum::GetValue(void* buffer, unsigned int) const
{
    ParametersInternal::CopyOut(buffer, *m_Variable);
}

void ParameterEnum::SetValue(const void* buffer, unsigned int)
{
    SetValue(ParametersInternal::CopyIn<int>(buffer));
}

void ParameterEnum::GetDisplayValue(std::string& text) const
{
    // A negative index wraps to a huge one and so displays as empty, like any index past the end.
    GetChoiceAt(text, static_cast<unsigned int>(*m_Variable));
}

void ParameterEnum::GetValue(int& value) const
{
    value = *m_Variable;
}

void ParameterEnum::SetValue(int value)
{
    // The store is handed over as a callback, so a veto or the read-only flag leaves the bound
    // index as it was.
    ChangeValue(&value, [&] { *m_Variable = value; });
}

void ParameterEnum::GetChoiceAt(std::string& text, unsigned int index) const
{
    text = ParametersInternal::EntryOrEmpty(m_Choices, index);
}

void ParameterEnum::GetChoices(DoubleZeroString& choices) const
{
    // A copy keeps every choice; re-reading the buffer would stop at the first empty choice.
    choices = m_Choices;
}

unsigned int ParameterEnum::GetChoiceCount() const
{
    return m_Choices.GetCount();
}

bool ParameterEnum::DescriptionsAvailable()
{
    return m_Descriptions.GetCount() > 0;
}

std::string ParameterEnum::GetDescription(unsigned int index)
{
    return ParametersInternal::EntryOrEmpty(m_Descriptions, index);
}

const char* ParameterEnum::GetAllDescriptions() const
{
    return m_Descriptions;
}
