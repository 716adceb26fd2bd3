#pragma once

#include <initializer_list>
#include <string>
#include <utility>

namespace DetectHost
{
/// The localization file's text for key (the key itself when there is none), UTF-8, with every
/// "{field}" replaced by its value.
std::string Localized(const std::string& key, std::initializer_list<std::pair<const char*, std::string>> fields = {});

/// The localization file's text for key, or empty when the file has none.
std::string LocalizedOrEmpty(const std::string& key);

/// The languages the host ships texts for.
enum class Language
{
    English,
    German
};

/// The language of a locale name as LC_ALL, LC_MESSAGES and LANG hold it ("de_DE.UTF-8",
/// "de", "C"), or of a language code ("de", "en"); English for anything but German.
Language LanguageOf(const std::string& locale);

/// The language of the user's environment: the first of LC_ALL, LC_MESSAGES, LANG that is set
/// and not empty; without any, the system's UI language where it keeps one; else English.
Language EnvironmentLanguage();

/// The localization file of language in the host's data folder (beside the program where the
/// data folder has none): "interpreter_local.ini" (English, the library's default file) or
/// "interpreter_local.de.ini".
std::string LocalizationFile(Language language);
}  // namespace DetectHost
