#pragma once

// Windows only: the registry's root keys HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE replaced, for
// this process and while the object lives, by empty keys of its own, made below the user's
// settings and removed afterwards. Tests so never see the real settings nor each other's.

#include <windows.h>

#include <string>

class PrivateRootKeys
{
public:
    PrivateRootKeys()
    {
        static unsigned counter = 0;
        m_base = "Software\\detectionapi-tests\\" + std::to_string(GetCurrentProcessId()) + "-" +
                 std::to_string(++counter);
        m_ok = Make("user", m_user) && Make("machine", m_machine) &&
               RegOverridePredefKey(HKEY_CURRENT_USER, m_user) == ERROR_SUCCESS &&
               RegOverridePredefKey(HKEY_LOCAL_MACHINE, m_machine) == ERROR_SUCCESS;
    }
    PrivateRootKeys(const PrivateRootKeys&) = delete;
    PrivateRootKeys& operator=(const PrivateRootKeys&) = delete;
    ~PrivateRootKeys()
    {
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        for (HKEY key : {m_user, m_machine})
        {
            if (key != nullptr)
                RegCloseKey(key);
        }
        RegDeleteTreeA(HKEY_CURRENT_USER, m_base.c_str());
    }

    /// Whether both root keys were replaced.
    bool IsActive() const { return m_ok; }

private:
    bool Make(const char* name, HKEY& key) const
    {
        return RegCreateKeyExA(HKEY_CURRENT_USER, (m_base + "\\" + name).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                               nullptr, &key, nullptr) == ERROR_SUCCESS;
    }

    std::string m_base;
    HKEY m_user = nullptr;
    HKEY m_machine = nullptr;
    bool m_ok = false;
};
