#include "detectionapi/parameters/ParameterConversion.h"

#include "detectionapi/parameters/Parameter.h"
#include "detectionapi/parameters/ParameterBool.h"
#include "detectionapi/parameters/ParameterDynamicList.h"
#include "detectionapi/parameters/ParameterEnum.h"
#include "detectionapi/parameters/ParameterFloat.h"
#include "detectionapi/parameters/ParameterInt.h"
#include "detectionapi/parameters/ParameterString.h"
#include "detectionapi/parameters/ParameterType.h"
#include "detectionapi/parameters/internal/ProfileSyntax.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <type_traits>

namespace Detection
{
namespace
{
// std::from_chars takes a "-" but no "+"; a "+" is taken here, once and only before a digit or
// a point, so "+-5" stays an error.
bool SkipPlus(const char*& begin, const char* end)
{
    if (begin == end || *begin != '+')
        return true;
    ++begin;
    return begin != end && ((*begin >= '0' && *begin <= '9') || *begin == '.');
}

// Decimal only: a leading zero is not octal and "0x10" is no number, unlike the registry
// reader's lenient scan, so "8192 MiB" or "8k" is an error instead of 8192 or 8.
std::optional<int> ParseInt(const std::string& text)
{
    const char* begin = text.c_str();
    const char* const end = begin + text.size();
    if (!SkipPlus(begin, end))
        return std::nullopt;
    int value = 0;
    const std::from_chars_result parsed = std::from_chars(begin, end, value);
    if (parsed.ec != std::errc() || parsed.ptr != end)
        return std::nullopt;
    return value;
}

// std::from_chars reads in the C locale whatever the process's locale is, so "2.5" is read the
// same under a German locale; it takes no "+" and no hexadecimal form without being asked.
std::optional<float> ParseFloat(const std::string& text)
{
    const char* begin = text.c_str();
    const char* const end = begin + text.size();
    if (!SkipPlus(begin, end))
        return std::nullopt;
    float value = 0.0f;
    const std::from_chars_result parsed = std::from_chars(begin, end, value, std::chars_format::general);
    // Infinity and NaN are no thresholds anyone means.
    if (parsed.ec != std::errc() || parsed.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<bool> ParseBool(const std::string& text)
{
    const std::string word = ParametersInternal::FoldedName(text);
    if (word == "true" || word == "yes" || word == "1")
        return true;
    if (word == "false" || word == "no" || word == "0")
        return false;
    return std::nullopt;
}

template <class Choices>
std::optional<int> ParseChoice(const Choices& parameter, const std::string& text)
{
    std::string choice;
    for (unsigned int i = 0; i < parameter.GetChoiceCount(); ++i)
    {
        parameter.GetChoiceAt(choice, i);
        if (choice == text)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

// Writes through the typed write (observers, read-only flag), then reads back: a veto is
// reported to nobody, so what the parameter holds afterwards is the only answer there is.
template <class Typed, class Value>
ParameterTextResult WriteAndCheck(Typed& parameter, const std::optional<Value>& value)
{
    if (!value)
        return ParameterTextResult::Malformed;
    parameter.SetValue(*value);
    Value now{};
    parameter.GetValue(now);
    if constexpr (std::is_same_v<Value, float>)
        return std::memcmp(&now, &*value, sizeof now) == 0 ? ParameterTextResult::Set : ParameterTextResult::Refused;
    else
        return now == *value ? ParameterTextResult::Set : ParameterTextResult::Refused;
}

ParameterTextResult WriteText(ParameterString& parameter, const std::string& text)
{
    // The parameter takes a NUL-terminated text: what follows a NUL would be lost.
    if (text.find('\0') != std::string::npos)
        return ParameterTextResult::Malformed;
    parameter.SetValue(text.c_str());
    std::string now;
    parameter.GetValue(now);
    return now == text ? ParameterTextResult::Set : ParameterTextResult::Refused;
}

template <class Choices>
bool ChoiceText(const Choices& parameter, std::string& text)
{
    int index = 0;
    parameter.GetValue(index);
    if (index < 0 || static_cast<unsigned int>(index) >= parameter.GetChoiceCount())
        return false;  // no choice selected: there is no text that would select this state
    parameter.GetChoiceAt(text, static_cast<unsigned int>(index));
    return true;
}
}  // namespace

// The casts follow Type(), which each class reports for itself alone (a file parameter is a text
// parameter, so it shares the text's conversion).
ParameterTextResult SetParameterFromText(Parameter& parameter, const std::string& text)
{
    switch (parameter.Type())
    {
    case ParameterTypeInt:
        return WriteAndCheck(static_cast<ParameterInt&>(parameter), ParseInt(text));
    case ParameterTypeFloat:
        return WriteAndCheck(static_cast<ParameterFloat&>(parameter), ParseFloat(text));
    case ParameterTypeBool:
        return WriteAndCheck(static_cast<ParameterBool&>(parameter), ParseBool(text));
    case ParameterTypeString:
    case ParameterTypeFile:
        return WriteText(static_cast<ParameterString&>(parameter), text);
    case ParameterTypeEnum:
    {
        auto& choices = static_cast<ParameterEnum&>(parameter);
        return WriteAndCheck(choices, ParseChoice(choices, text));
    }
    case ParameterTypeDynamicList:
    {
        auto& choices = static_cast<ParameterDynamicList&>(parameter);
        return WriteAndCheck(choices, ParseChoice(choices, text));
    }
    case ParameterTypeRGBColor:
    case ParameterTypeRGBAColor:
    case ParameterTypeParameterList:
        break;
    }
    return ParameterTextResult::NotSettable;
}

bool GetParameterText(Parameter& parameter, std::string& text)
{
    switch (parameter.Type())
    {
    case ParameterTypeInt:
    {
        int value = 0;
        static_cast<ParameterInt&>(parameter).GetValue(value);
        text = std::to_string(value);
        return true;
    }
    case ParameterTypeFloat:
    {
        float value = 0.0f;
        static_cast<ParameterFloat&>(parameter).GetValue(value);
        // The shortest text that reads back as the same float.
        char buffer[64];
        const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value);
        text.assign(buffer, written.ptr);
        return true;
    }
    case ParameterTypeBool:
    {
        bool value = false;
        static_cast<ParameterBool&>(parameter).GetValue(value);
        text = value ? "true" : "false";
        return true;
    }
    case ParameterTypeString:
    case ParameterTypeFile:
        static_cast<ParameterString&>(parameter).GetValue(text);
        return true;
    case ParameterTypeEnum:
        return ChoiceText(static_cast<ParameterEnum&>(parameter), text);
    case ParameterTypeDynamicList:
        return ChoiceText(static_cast<ParameterDynamicList&>(parameter), text);
    case ParameterTypeRGBColor:
    case ParameterTypeRGBAColor:
    case ParameterTypeParameterList:
        break;
    }
    return false;
}

namespace
{
// Validators run inside the write on the writer's thread, so the explanation stays with it.
thread_local std::string t_refusalExplanation;
}  // namespace

void ExplainRefusal(const std::string& explanation)
{
    t_refusalExplanation = explanation;
}

std::string TakeRefusalExplanation()
{
    std::string explanation;
    explanation.swap(t_refusalExplanation);
    return explanation;
}

std::string ParameterTypeName(const Parameter& parameter)
{
    switch (parameter.Type())
    {
    case ParameterTypeInt:
        return "integer";
    case ParameterTypeFloat:
        return "number";
    case ParameterTypeBool:
        return "true/false";
    case ParameterTypeString:
        return "text";
    case ParameterTypeFile:
        return "file";
    case ParameterTypeEnum:
    case ParameterTypeDynamicList:
        return "choice";
    case ParameterTypeRGBColor:
    case ParameterTypeRGBAColor:
        return "colour";
    case ParameterTypeParameterList:
        return "list";
    }
    return "unknown";
}
}  // namespace Detection
