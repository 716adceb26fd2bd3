#pragma once

#include "support/TemporaryDirectory.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

// A recorded machine: a directory standing in for the file system root, filled with the few
// /proc, /sys and /etc files a test needs.
class FixtureTree
{
public:
    /// The root to hand to a reader.
    std::string Root() const { return m_directory.Path().string(); }

    /// Writes text to the file at the path below the root, making its directories.
    FixtureTree& File(const std::string& path, const std::string& text)
    {
        const std::filesystem::path file = m_directory.Path() / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush())
            throw std::runtime_error("cannot write " + file.string());
        return *this;
    }

    /// Makes a symbolic link at the path below the root pointing to target (taken as written).
    FixtureTree& Link(const std::string& path, const std::string& target)
    {
        const std::filesystem::path link = m_directory.Path() / path;
        std::filesystem::create_directories(link.parent_path());
        std::filesystem::create_symlink(target, link);
        return *this;
    }

    /// Makes a symbolic link at the path below the root pointing to target, another path below
    /// the root, written relative to the link's folder as sysfs writes its links.
    FixtureTree& LinkInTree(const std::string& path, const std::string& target)
    {
        const std::filesystem::path link = m_directory.Path() / path;
        std::filesystem::create_directories(link.parent_path());
        std::filesystem::create_symlink((m_directory.Path() / target).lexically_relative(link.parent_path()), link);
        return *this;
    }

private:
    TemporaryDirectory m_directory;
};
