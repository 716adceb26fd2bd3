/*
 * Looks up the host's texts as UTF-8, fills their placeholders, and chooses the language and the
 * file they come from. EnvironmentLanguage yields the language that LocalizationFile turns into a
 * path; the lookups read through GetLocalizedString.
 */
#include "Localized.h"

#include "DataFolder.h"

#include "platform/SystemText.h"

#include "detectionapi/localization/LocalizedString.h"
#include "detectionapi/localization/Placeholders.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace DetectHost
{
std::string Localized(const std::string& key, std::initializer_list<std::pair<const char*, std::string>> fields)
{
    const std::string pattern = SystemText::ToUtf8(GetLocalizedString(key.c_str()));
    return Detection::FillPlaceholders(pattern, [&](const std::string& name) -> std::optional<std::string> {
        const auto field = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return name == f.first; });
        // A placeholder without a matching field is reported as having no value, not as empty
        // text.
        if (field == fields.end())
            return std::nullopt;
        return field->second;
    });
}

std::string LocalizedOrEmpty(const std::string& key)
{
    const std::string text = GetLocalizedString(key.c_str());
    // The lookup answers with the key itself when there is no text, so a text equal to its key
    // also counts as missing.
    return text == key ? std::string() : SystemText::ToUtf8(text);
}

Language LanguageOf(const std::string& locale)
{
    // Only the first two characters count, and a shorter name such as "C" simply compares unequal.
    return locale.compare(0, 2, "de") == 0 ? Language::German : Language::English;
}

Language EnvironmentLanguage()
{
    // The first variable with a value decides alone: LC_ALL=C gives English even if LANG is
    // de_DE.UTF-8.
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
    return DataFile(language == Language::German ? "interpreter_local.de.ini" : "interpreter_local.ini");
}
}  // namespace DetectHost
