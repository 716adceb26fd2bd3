#include "RegistryText.h"

#include <vector>

namespace SystemTests
{
namespace Windows
{
namespace
{
// Opens the key for reading only; closed when the object goes.
class ReadKey
{
public:
    ReadKey(HKEY root, const char* subKey)
    {
        if (RegOpenKeyExA(root, subKey, 0, KEY_QUERY_VALUE, &m_key) != ERROR_SUCCESS)
            m_key = nullptr;
    }
    ReadKey(const ReadKey&) = delete;
    ReadKey& operator=(const ReadKey&) = delete;
    ~ReadKey()
    {
        if (m_key != nullptr)
            RegCloseKey(m_key);
    }
    HKEY Get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};
}  // namespace

std::optional<std::string> ReadRegistryText(HKEY root, const char* subKey, const char* name)
{
    const ReadKey key(root, subKey);
    DWORD type = 0, size = 0;
    if (key.Get() == nullptr || RegQueryValueExA(key.Get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ) || size == 0)
        return std::nullopt;
    std::vector<char> data(size + 1, '\0');
    if (RegQueryValueExA(key.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    // The stored text need not end with its NUL; the extra byte above ends it in any case.
    // Some processors pad their names with blanks on either side.
    const std::string text(data.data());
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::nullopt;
    return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

std::optional<DWORD> ReadRegistryNumber(HKEY root, const char* subKey, const char* name)
{
    const ReadKey key(root, subKey);
    DWORD type = 0, value = 0, size = sizeof value;
    if (key.Get() == nullptr ||
        RegQueryValueExA(key.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return std::nullopt;
    return value;
}
}  // namespace Windows
}  // namespace SystemTests
