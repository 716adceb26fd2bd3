#include "detectionapi/parameters/RegConfigReader.h"

#include "detectionapi/core/internal/LibraryLock.h"

#include "detectionapi/parameters/DoubleZeroString.h"
#include "detectionapi/parameters/ParameterDynamicList.h"
#include "detectionapi/parameters/ParameterEnum.h"
#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/parameters/ParameterRGBColor.h"
#include "detectionapi/parameters/internal/NumberText.h"
#include "detectionapi/parameters/internal/SavedListLayout.h"
#include "detectionapi/platform/Registry.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace Detection
{
namespace
{

namespace Registry = Platform::Registry;

// The bytes of a value, whatever its registry type; false when it is missing or empty.
bool ReadValue(HKEY key, const std::string& name, std::string& data)
{
    std::uint32_t size = 0;
    if (Registry::QueryValue(key, name.c_str(), nullptr, nullptr, &size) != Registry::Success || size == 0)
        return false;
    data.assign(size, '\0');
    if (Registry::QueryValue(key, name.c_str(), nullptr, reinterpret_cast<unsigned char*>(&data[0]), &size) !=
        Registry::Success)
        return false;
    data.resize(size);
    return true;
}

// The data as a text: up to its first NUL, or all of it when it has none.
std::string TextOf(const std::string& data) { return data.substr(0, data.find('\0')); }

// Read as the scan format "%li" reads (leading blanks, a sign, a decimal, octal or hexadecimal
// number, anything after it ignored); false for a text without a number or one that int cannot
// hold, which leaves the parameter as it is.
bool ParseInt(const std::string& text, int& value)
{
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(start, &end, 0);
    if (end == start || errno == ERANGE || number < INT_MIN || number > INT_MAX)
        return false;
    value = static_cast<int>(number);
    return true;
}

// Read as the scan format "%g" reads into a float in the C locale, a decimal comma taken as a
// point; false for a text without a number.
bool ParseFloat(const std::string& text, float& value)
{
    return ParametersInternal::ParseFloat(text.c_str(), value);
}

// The writer stores "1" for true; "true" is taken too, as a person editing the value would
// write it.
bool ParseBool(const std::string& text) { return text == "1" || text == "true"; }

void ReadEnum(ParameterEnum& parameter, const std::string& text)
{
    std::string choice;
    for (unsigned int i = 0; i < parameter.GetChoiceCount(); ++i)
    {
        parameter.GetChoiceAt(choice, i);
        if (choice == text)
        {
            const int index = static_cast<int>(i);
            parameter.SetValue(&index, sizeof index);
            return;
        }
    }
}

void ReadDynamicList(HKEY key, ParameterDynamicList& parameter, const std::string& name)
{
    std::string data;
    if (!ReadValue(key, name + "choices", data))
        return;  // without its choices the index means nothing: both stay
    // Two more NULs, so that data which is not a closed double-NUL list still ends in one.
    data.append(2, '\0');
    DoubleZeroString choices;
    choices.AddDoubleZero(data.c_str());
    parameter.SetChoices(choices);

    if (ReadValue(key, name, data) && data.size() == 4)
        parameter.SetValue(data.data(), 4);
}

}  // namespace

RegConfigReader::RegConfigReader() {}

RegConfigReader::~RegConfigReader() {}

RegConfigReader& RegConfigReader::operator=(const RegConfigReader&) { return *this; }

void RegConfigReader::ReadConfig(HKEY rootKey, const char* subKeyPath, ParameterList* list)
{
    const Detection::LibraryLock lock;
    if (!list)
        return;
    HKEY key = nullptr;
    const std::string path = ParametersInternal::ListKeyPath(subKeyPath, *list);
    // Read access only: full access is refused where the user may read but not write (the
    // machine's settings), and the list would then silently keep every value.
    if (Registry::OpenKey(rootKey, path.c_str(), Registry::AccessRead, &key) != Registry::Success)
        return;
    ReadConfigSection(key, list);
    Registry::CloseKey(key);
}

void RegConfigReader::ReadConfigSection(HKEY key, ParameterList* list)
{
    if (!list)
        return;
    for (unsigned int i = 0; i < list->GetNumParameters(); ++i)
    {
        Parameter* parameter = list->GetParameter(static_cast<int>(i));
        if (!parameter)
            continue;
        const std::string name = parameter->GetName();
        const ParameterType type = parameter->Type();
        if (type == ParameterTypeParameterList)
        {
            ParameterList* nested = ParametersInternal::NestedListOf(*parameter);
            if (nested)  // a nested-list parameter holding no list has nothing to restore
                ReadConfig(key, "", nested);
            continue;
        }
        if (type == ParameterTypeDynamicList)
        {
            if (auto* dynamicList = dynamic_cast<ParameterDynamicList*>(parameter))
                ReadDynamicList(key, *dynamicList, name);
            continue;
        }

        std::string data;
        if (!ReadValue(key, name, data))
            continue;
        const std::string text = TextOf(data);
        switch (type)
        {
        case ParameterTypeInt:
        {
            int value = 0;
            if (ParseInt(text, value))
                parameter->SetValue(&value, sizeof value);
            break;
        }
        case ParameterTypeFloat:
        {
            float value = 0;
            if (ParseFloat(text, value))
                parameter->SetValue(&value, sizeof value);
            break;
        }
        case ParameterTypeString:
        case ParameterTypeFile:
            parameter->SetValue(text.c_str(), static_cast<unsigned int>(text.size() + 1));
            break;
        case ParameterTypeBool:
        {
            const bool value = ParseBool(text);
            parameter->SetValue(&value, sizeof value);
            break;
        }
        case ParameterTypeEnum:
            if (auto* enumeration = dynamic_cast<ParameterEnum*>(parameter))
                ReadEnum(*enumeration, text);
            break;
        case ParameterTypeRGBColor:
        case ParameterTypeRGBAColor:
        {
            Parameter::Color color;
            if (ParameterRGBColor::ParseDisplayValue(text.c_str(), color))
            {
                const unsigned char channels[4] = {color.Red, color.Green, color.Blue, color.Alpha};
                parameter->SetValue(channels, sizeof channels);
            }
            break;
        }
        default:
            break;
        }
    }
}

}  // namespace Detection
