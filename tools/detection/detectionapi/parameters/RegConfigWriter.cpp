#include "detectionapi/parameters/RegConfigWriter.h"

#include "detectionapi/parameters/DoubleZeroString.h"
#include "detectionapi/parameters/ParameterDynamicList.h"
#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/parameters/internal/SavedListLayout.h"
#include "detectionapi/platform/Registry.h"

#include <string>

namespace Detection
{
namespace
{

namespace Registry = Platform::Registry;

void SetValue(HKEY key, const std::string& name, std::uint32_t type, const void* data, unsigned int size)
{
    // Like every registry failure here, a value that cannot be set is skipped.
    Registry::SetValue(key, name.c_str(), type, static_cast<const unsigned char*>(data), size);
}

}  // namespace

RegConfigWriter::RegConfigWriter() {}

RegConfigWriter::~RegConfigWriter() {}

RegConfigWriter& RegConfigWriter::operator=(const RegConfigWriter&) { return *this; }

void RegConfigWriter::WriteConfig(HKEY rootKey, const char* subKeyPath, ParameterList* list)
{
    if (!list)
        return;
    HKEY key = nullptr;
    const std::string path = ParametersInternal::ListKeyPath(subKeyPath, *list);
    if (Registry::CreateKey(rootKey, path.c_str(), Registry::AccessAll, &key, nullptr) != Registry::Success)
        return;
    WriteConfigSection(key, list);
    Registry::CloseKey(key);
}

void RegConfigWriter::WriteConfigSection(HKEY key, ParameterList* list)
{
    if (!list)
        return;
    for (unsigned int i = 0; i < list->GetNumParameters(); ++i)
    {
        Parameter* parameter = list->GetParameter(static_cast<int>(i));
        if (!parameter)
            continue;
        const std::string name = parameter->GetName();
        switch (parameter->Type())
        {
        case ParameterTypeParameterList:
        {
            ParameterList* nested = ParametersInternal::NestedListOf(*parameter);
            if (nested)  // a nested-list parameter holding no list has nothing to save
                WriteConfig(key, "", nested);
            break;
        }
        case ParameterTypeDynamicList:
        {
            auto* dynamicList = dynamic_cast<ParameterDynamicList*>(parameter);
            if (!dynamicList)
                break;
            DoubleZeroString choices;
            dynamicList->GetChoices(choices);
            SetValue(key, name + "choices", Registry::TypeMultiSz, static_cast<const char*>(choices), choices.Size());
            int index = 0;
            dynamicList->GetValue(index);
            SetValue(key, name, Registry::TypeDword, &index, 4);
            break;
        }
        default:
        {
            std::string text;
            parameter->GetDisplayValue(text);
            SetValue(key, name, Registry::TypeSz, text.c_str(), static_cast<unsigned int>(text.size() + 1));
            break;
        }
        }
    }
}

}  // namespace Detection
