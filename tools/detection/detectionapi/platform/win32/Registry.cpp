// The registry on Windows: the system's registry functions, with the types and numbers passed
// through unchanged (the constants of the portable header are the system's own).
#include "detectionapi/platform/Registry.h"

#include <windows.h>

namespace Platform
{
namespace Registry
{
namespace
{
// The predefined keys (HKEY_CLASSES_ROOT and its neighbours) have handle values of their own.
bool IsRootKey(HKEY key)
{
    const ULONG_PTR value = reinterpret_cast<ULONG_PTR>(key);
    return value >= 0x80000000u && value <= 0x8000000Fu;
}
}  // namespace

long CreateKey(HKEY parent, const char* subKey, std::uint32_t access, HKEY* result, std::uint32_t* disposition)
{
    // The system would write through a null result; it takes no null sub-key here, and an empty
    // one opens parent itself.
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    DWORD found = 0;
    const LONG status = RegCreateKeyExA(parent, subKey != nullptr ? subKey : "", 0, nullptr, REG_OPTION_NON_VOLATILE,
                                        access, nullptr, result, &found);
    if (status == ERROR_SUCCESS && disposition != nullptr)
        *disposition = found;
    return status;
}

long OpenKey(HKEY parent, const char* subKey, std::uint32_t access, HKEY* result)
{
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    return RegOpenKeyExA(parent, subKey, 0, access, result);
}

long QueryValue(HKEY key, const char* name, std::uint32_t* type, unsigned char* data, std::uint32_t* size)
{
    DWORD foundType = 0;
    DWORD foundSize = size != nullptr ? *size : 0;
    const LONG status = RegQueryValueExA(key, name, nullptr, &foundType, data, size != nullptr ? &foundSize : nullptr);
    if (status == ERROR_SUCCESS || status == ERROR_MORE_DATA)
    {
        if (type != nullptr)
            *type = foundType;
        if (size != nullptr)
            *size = foundSize;
    }
    return status;
}

long SetValue(HKEY key, const char* name, std::uint32_t type, const unsigned char* data, std::uint32_t size)
{
    return RegSetValueExA(key, name, 0, type, data, size);
}

long CloseKey(HKEY key)
{
    if (IsRootKey(key))
        return ERROR_SUCCESS;
    return RegCloseKey(key);
}

// The registry keeps no file of the library's; its calls' results say what there is to say.
std::string LastStoreFailure()
{
    return std::string();
}

}  // namespace Registry
}  // namespace Platform
