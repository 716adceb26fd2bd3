#include "detectionapi/pluginmanager/internal/SettingsScope.h"

#include <cstddef>

namespace PluginManagerAPI
{
namespace Internal
{
std::string& SettingsScope()
{
    static std::string scope;
    return scope;
}

bool IsValidSettingsScope(const std::string& scope)
{
    // Windows limits a key name to 255 characters; the whole path is kept short enough that the
    // interpreters' own keys below it stay within the registry's limits too.
    constexpr std::size_t MaxName = 255;
    constexpr std::size_t MaxPath = 512;
    if (scope.empty() || scope.size() > MaxPath)
        return false;
    std::size_t nameLength = 0;
    for (const char c : scope)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '\\')
        {
            if (nameLength == 0)
                return false;
            nameLength = 0;
            continue;
        }
        if (byte < 0x20 || byte == 0x7f || ++nameLength > MaxName)
            return false;
    }
    return nameLength > 0;
}
}  // namespace Internal
}  // namespace PluginManagerAPI
