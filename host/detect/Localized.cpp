#include "Localized.h"

#include "platform/SystemText.h"

#include "detectionapi/frontend/LocalizedString.h"

#include <cstdlib>

namespace DetectHost
{
std::string Localized(const std::string& key, std::initializer_list<std::pair<const char*, std::string>> fields)
{
    std::string text = SystemText::ToUtf8(GetLocalizedString(key.c_str()));
    for (const auto& field : fields)
    {
        const std::string marker = std::string("{") + field.first + "}";
        for (std::size_t at = text.find(marker); at != std::string::npos;
             at = text.find(marker, at + field.second.size()))
            text.replace(at, marker.size(), field.second);
    }
    return text;
}

std::string LocalizedOrEmpty(const std::string& key)
{
    const std::string text = GetLocalizedString(key.c_str());
    return text == key ? std::string() : SystemText::ToUtf8(text);
}

Language LanguageOf(const std::string& locale)
{
    return locale.compare(0, 2, "de") == 0 ? Language::German : Language::English;
}

Language EnvironmentLanguage()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0')
            return LanguageOf(value);
    }
    return LanguageOf(SystemText::UserInterfaceLanguage());
}

std::string LocalizationFile(Language language)
{
    const std::string directory = SystemText::ProgramDirectory();
    const char* name = language == Language::German ? "interpreter_local.de.ini" : "interpreter_local.ini";
    return directory.empty() ? std::string(name) : directory + "/" + name;
}
}  // namespace DetectHost
