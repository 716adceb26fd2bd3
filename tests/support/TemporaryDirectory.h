#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

/// A fresh directory below the system's temporary directory, removed with all it holds when the
/// object goes.
class TemporaryDirectory
{
public:
    TemporaryDirectory()
    {
#if defined(_WIN32)
        // No mkdtemp here: a random name, kept only when creating the directory made it new.
        std::random_device random;
        for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt)
        {
            char name[40];
            std::snprintf(name, sizeof name, "detectionapi-test-%08x", static_cast<unsigned>(random()));
            const std::filesystem::path candidate = std::filesystem::temp_directory_path() / name;
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error))
                m_path = candidate;
        }
        if (m_path.empty())
            throw std::runtime_error("cannot create a temporary directory");
#else
        std::string pattern = (std::filesystem::temp_directory_path() / "detectionapi-test-XXXXXX").string();
        if (mkdtemp(&pattern[0]) == nullptr)
            throw std::runtime_error("cannot create a temporary directory");
        m_path = pattern;
#endif
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    ~TemporaryDirectory()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    const std::filesystem::path& Path() const { return m_path; }

    /// Creates folders below this directory until the path of the innermost one is length
    /// characters long (one less where one more would not fit) and returns that path.
    std::filesystem::path Deep(std::size_t length) const
    {
        std::filesystem::path deep = m_path;
        for (std::size_t size = deep.string().size(); size + 2 <= length; size = deep.string().size())
            deep /= std::string(std::min<std::size_t>(100, length - size - 1), 'd');
        std::filesystem::create_directories(deep);
        return deep;
    }

    /// Writes text, byte for byte, to the file name in this directory and returns its full path.
    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path file = m_path / name;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush())
            throw std::runtime_error("cannot write " + file.string());
        return file.string();
    }

private:
    std::filesystem::path m_path;
};
