/*
 * Remembers the variable's old value before writing the new one and writes it back on destruction,
 * so objects on the same variable must end in the reverse order of their creation.
 */
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

// An environment variable set (or removed) for the life of the object, then restored.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const std::optional<std::string>& value) : m_name(name)
    {
        if (const char* old = getenv(name))
            m_old = old;
        Set(value);
    }
    ~ScopedVariable() { Set(m_old); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void Set(const std::optional<std::string>& value)
    {
#if defined(_WIN32)
        // An empty string makes _putenv_s remove the variable, so here an empty value and no value
        // come to the same.
        _putenv_s(m_name.c_str(), value ? value->c_str() : "");
#else
        if (value)
            setenv(m_name.c_str(), value->c_str(), 1);
        else
            unsetenv(m_name.c_str());
#endif
    }

    std::string m_name;
    std::optional<std::string> m_old;
};
