#pragma once

// A real locale other than C for the whole process, as a host gets one from setlocale(LC_ALL, ""):
// the decimal-comma German one and the Turkish one, whose case rules differ for I and i. Where the
// system has not installed it, it is made from the system's locale sources with localedef into a
// private folder, which LOCPATH then names.

#include "TemporaryDirectory.h"

#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>

struct LocaleSource
{
    const char* source;   ///< the locale source, as localedef -i takes it
    const char* charmap;  ///< the character set, as localedef -f takes it
    const char* windows;  ///< the name Windows knows it by
};

inline constexpr LocaleSource kGerman{"de_DE", "UTF-8", "German_Germany.1252"};
inline constexpr LocaleSource kTurkish{"tr_TR", "ISO-8859-9", "Turkish_Turkey.1254"};

/// Sets LC_ALL to the locale while it lives, then back to C. Active() tells whether the locale
/// could be had at all.
class ProcessLocale
{
public:
    explicit ProcessLocale(const LocaleSource& locale)
    {
#if defined(_WIN32)
        m_active = std::setlocale(LC_ALL, locale.windows) != nullptr;
#else
        const std::string name = std::string(locale.source) + "." + locale.charmap;
        m_active = std::setlocale(LC_ALL, name.c_str()) != nullptr;
        if (!m_active)
        {
            m_folder = std::make_unique<TemporaryDirectory>();
            const std::string command = std::string("localedef -i ") + locale.source + " -f " + locale.charmap + " '" +
                                        (m_folder->Path() / name).string() + "' >/dev/null 2>&1";
            // localedef answers 1 for mere warnings; whether the locale loads is what counts.
            static_cast<void>(std::system(command.c_str()));
            setenv("LOCPATH", m_folder->Path().string().c_str(), 1);
            m_active = std::setlocale(LC_ALL, name.c_str()) != nullptr;
        }
#endif
    }
    ProcessLocale(const ProcessLocale&) = delete;
    ProcessLocale& operator=(const ProcessLocale&) = delete;
    ~ProcessLocale()
    {
        std::setlocale(LC_ALL, "C");
#if !defined(_WIN32)
        if (m_folder)
            unsetenv("LOCPATH");
#endif
    }

    bool Active() const { return m_active; }

private:
    bool m_active = false;
    std::unique_ptr<TemporaryDirectory> m_folder;
};
