#pragma once

// An environment variable set (or removed) for one test, and put back as it was afterwards. On
// Windows the process's environment block is changed, which is what the library reads there.

#include <cstdlib>
#include <optional>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#endif

class ScopedEnvironment
{
public:
    ScopedEnvironment(std::string name, const std::optional<std::string>& value) : m_name(std::move(name))
    {
        m_saved = Read(m_name);
        Write(m_name, value);
    }
    ~ScopedEnvironment() { Write(m_name, m_saved); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    static std::optional<std::string> Read(const std::string& name)
    {
#if defined(_WIN32)
        const DWORD needed = GetEnvironmentVariableA(name.c_str(), nullptr, 0);
        if (needed == 0)
            return std::nullopt;
        std::string value(needed, '\0');
        value.resize(GetEnvironmentVariableA(name.c_str(), &value[0], needed));
        return value;
#else
        const char* const value = std::getenv(name.c_str());
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
#endif
    }

    static void Write(const std::string& name, const std::optional<std::string>& value)
    {
#if defined(_WIN32)
        SetEnvironmentVariableA(name.c_str(), value ? value->c_str() : nullptr);
#else
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
#endif
    }

    std::string m_name;
    std::optional<std::string> m_saved;
};
