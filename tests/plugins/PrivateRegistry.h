#pragma once

#if defined(_WIN32)
#include "support/PrivateRootKeys.h"

// On Windows the library's registry calls are the system's: the root keys are replaced by
// private ones while the object lives.
using PrivateRegistry = PrivateRootKeys;
#else
#include "support/TemporaryDirectory.h"

#include <stdlib.h>

#include <optional>
#include <string>

// Points the library's registry store at a directory of the test's own while it lives, so tests
// never read or write the user's settings.
class PrivateRegistry
{
public:
    PrivateRegistry()
    {
        const char* saved = getenv("DETECTIONAPI_REGISTRY");
        m_saved = saved != nullptr ? std::optional<std::string>(saved) : std::nullopt;
        setenv("DETECTIONAPI_REGISTRY", m_directory.Path().c_str(), 1);
    }
    ~PrivateRegistry()
    {
        if (m_saved)
            setenv("DETECTIONAPI_REGISTRY", m_saved->c_str(), 1);
        else
            unsetenv("DETECTIONAPI_REGISTRY");
    }
    PrivateRegistry(const PrivateRegistry&) = delete;
    PrivateRegistry& operator=(const PrivateRegistry&) = delete;

    const std::filesystem::path& Directory() const { return m_directory.Path(); }

private:
    TemporaryDirectory m_directory;
    std::optional<std::string> m_saved;
};
#endif
