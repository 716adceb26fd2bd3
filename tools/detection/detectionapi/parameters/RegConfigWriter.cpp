/*
 * Saves a parameter list to the registry and checks whether a saved copy still matches. Writing
 * and verifying both start from CollectSaved, which turns the list into named, typed byte strings
 * plus the lists nested in it, so the check compares against exactly what a write would store now.
 * Each nested list goes through the same public method again, with its parent's open key as the
 * root. That call takes the library lock while the outer call still holds it, so the lock has to
 * allow nesting on one thread.
 */
#include "detectionapi/parameters/RegConfigWriter.h"

#include "detectionapi/core/internal/LibraryLock.h"

#include "detectionapi/parameters/DoubleZeroString.h"
#include "detectionapi/parameters/ParameterDynamicList.h"
#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/parameters/internal/SavedListLayout.h"
#include "detectionapi/platform/Registry.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Detection
{
namespace
{

namespace Registry = Platform::Registry;

// One registry value as the writer stores it.
struct SavedValue
{
    std::string name;
    std::uint32_t type;
    // Raw bytes rather than a text: embedded and closing NULs count towards the size that is
    // written and compared.
    std::string data;
};

// What the writer stores for the parameters of list, in list order: the values of its own key,
// and the nested lists, each saved in a sub-key of its own.
void CollectSaved(ParameterList& list, std::vector<SavedValue>& values, std::vector<ParameterList*>& nested)
{
    for (unsigned int i = 0; i < list.GetNumParameters(); ++i)
    {
        Parameter* parameter = list.GetParameter(static_cast<int>(i));
        if (!parameter)
            continue;
        const std::string name = parameter->GetName();
        switch (parameter->Type())
        {
        case ParameterTypeParameterList:
            // A nested-list parameter holding no list has nothing to save.
            if (ParameterList* inner = ParametersInternal::NestedListOf(*parameter))
                nested.push_back(inner);
            break;
        case ParameterTypeDynamicList:
        {
            // A parameter that reports this type without being of the class contributes no value
            // at all.
            auto* dynamicList = dynamic_cast<ParameterDynamicList*>(parameter);
            if (!dynamicList)
                break;
            DoubleZeroString choices;
            dynamicList->GetChoices(choices);
            // The explicit size keeps the NULs between entries. A parameter "Mode" yields
            // "Modechoices" here and its index under "Mode" below.
            values.push_back(SavedValue{name + "choices", Registry::TypeMultiSz,
                                        std::string(static_cast<const char*>(choices), choices.Size())});
            int index = 0;
            dynamicList->GetValue(index);
            // RegConfigReader accepts an index only when it is exactly 4 bytes long.
            values.push_back(SavedValue{name, Registry::TypeDword,
                                        std::string(reinterpret_cast<const char*>(&index), 4)});
            break;
        }
        default:
        {
            std::string text;
            parameter->GetDisplayValue(text);
            // The closing NUL is stored too: "12" takes 3 bytes. An empty text still takes 1,
            // which matters because RegConfigReader treats a value of size 0 as missing and would
            // not restore the empty text.
            values.push_back(SavedValue{name, Registry::TypeSz, std::string(text.c_str(), text.size() + 1)});
            break;
        }
        }
    }
}

// Whether the open key holds every value as saved; of two values of one name the later counts,
// as it does when they are written.
bool HoldsValues(HKEY key, const std::vector<SavedValue>& values)
{
    // With "A" saved as "1" and then as "2", the key ends up holding "2", so comparing the first
    // entry would always fail. The pointers refer into values, which must stay unchanged
    // meanwhile.
    std::map<std::string, const SavedValue*> last;
    for (const SavedValue& value : values)
        last[value.name] = &value;
    for (const auto& entry : last)
    {
        const SavedValue& expected = *entry.second;
        std::uint32_t type = 0;
        std::uint32_t size = 0;
        // Asks for type and size only; the bytes are fetched once both match.
        if (Registry::QueryValue(key, expected.name.c_str(), &type, nullptr, &size) != Registry::Success ||
            type != expected.type || size != expected.data.size())
            return false;
        std::string data(size, '\0');
        if (size > 0 && Registry::QueryValue(key, expected.name.c_str(), nullptr,
                                             reinterpret_cast<unsigned char*>(&data[0]), &size) != Registry::Success)
            return false;
        if (data != expected.data)
            return false;
    }
    return true;
}

}  // namespace

RegConfigWriter::RegConfigWriter() {}

RegConfigWriter::~RegConfigWriter() {}

RegConfigWriter& RegConfigWriter::operator=(const RegConfigWriter&) { return *this; }

void RegConfigWriter::WriteConfig(HKEY rootKey, const char* subKeyPath, ParameterList* list)
{
    const Detection::LibraryLock lock;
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
    std::vector<SavedValue> values;
    std::vector<ParameterList*> nested;
    CollectSaved(*list, values, nested);
    for (const SavedValue& value : values)
    {
        // Like every registry failure here, a value that cannot be set is skipped.
        Registry::SetValue(key, value.name.c_str(), value.type, reinterpret_cast<const unsigned char*>(value.data.data()),
                           static_cast<std::uint32_t>(value.data.size()));
    }
    // The empty path puts the sub-key directly below key, which therefore must stay open until
    // these calls return.
    for (ParameterList* inner : nested)
        WriteConfig(key, "", inner);
}

bool RegConfigWriter::VerifyConfig(HKEY rootKey, const char* subKeyPath, ParameterList* list) const
{
    const Detection::LibraryLock lock;
    // WriteConfig stores nothing for a null list, so nothing can be missing.
    if (!list)
        return true;
    HKEY key = nullptr;
    const std::string path = ParametersInternal::ListKeyPath(subKeyPath, *list);
    if (Registry::OpenKey(rootKey, path.c_str(), Registry::AccessRead, &key) != Registry::Success)
        return false;
    std::vector<SavedValue> values;
    std::vector<ParameterList*> nested;
    CollectSaved(*list, values, nested);
    bool holds = HoldsValues(key, values);
    // Stops at the first list that differs, yet still reaches the CloseKey below.
    for (std::size_t i = 0; holds && i < nested.size(); ++i)
        holds = VerifyConfig(key, "", nested[i]);
    Registry::CloseKey(key);
    return holds;
}

std::string LastSettingsStoreFailure()
{
    return Platform::Registry::LastStoreFailure();
}
}  // namespace Detection
