#pragma once

// A private store directory per test, and short forms of the registry calls.

#include "detectionapi/platform/Registry.h"

#if defined(_WIN32)
#include "../support/PrivateRootKeys.h"

#include <memory>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace RegistryTest
{

namespace Reg = Platform::Registry;

inline std::string Bytes(const char* text, std::size_t size) { return std::string(text, size); }

// One value as it is stored: the key's path below the root key, its name, its type and its bytes.
struct StoredValue
{
    const char* path;
    const char* name;
    std::uint32_t type;
    std::string data;
};

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Names of the entries of a directory, sorted; none when it does not exist.
inline std::vector<std::string> Entries(const std::string& directory)
{
    std::vector<std::string> names;
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(directory, missing))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Sets one value through its own key and closes the key; the result of the close.
inline long Write(HKEY root, const char* path, const std::string& name, std::uint32_t type, const std::string& data)
{
    HKEY key = nullptr;
    long status = Reg::CreateKey(root, path, Reg::AccessAll, &key, nullptr);
    if (status != Reg::Success)
        return status;
    status = Reg::SetValue(key, name.c_str(), type, reinterpret_cast<const unsigned char*>(data.data()),
                           static_cast<std::uint32_t>(data.size()));
    const long closed = Reg::CloseKey(key);
    return status != Reg::Success ? status : closed;
}

// Reads one value through an open key: its result, type and bytes.
inline long Query(HKEY key, const std::string& name, std::uint32_t& type, std::string& data)
{
    std::uint32_t size = 0;
    long status = Reg::QueryValue(key, name.c_str(), &type, nullptr, &size);
    if (status != Reg::Success)
        return status;
    data.assign(size, '\0');
    status = Reg::QueryValue(key, name.c_str(), &type, reinterpret_cast<unsigned char*>(&data[0]), &size);
    data.resize(size);
    return status;
}

// Reads one value through its own key.
inline long Read(HKEY root, const char* path, const std::string& name, std::uint32_t& type, std::string& data)
{
    HKEY key = nullptr;
    long status = Reg::OpenKey(root, path, Reg::AccessRead, &key);
    if (status != Reg::Success)
        return status;
    status = Query(key, name, type, data);
    Reg::CloseKey(key);
    return status;
}

#if defined(_WIN32)
// On Windows the calls are the system's own: each test gets empty private root keys instead.
class StoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        roots_ = std::make_unique<PrivateRootKeys>();
        ASSERT_TRUE(roots_->IsActive());
    }

    void TearDown() override { roots_.reset(); }

    // Nothing to copy: every read goes to the system's registry anyway.
    void UseACopyOfTheStore() {}

    // Whether nothing at all was stored under the root key.
    static bool NothingStored(HKEY root)
    {
        DWORD keys = 0, values = 0;
        return RegQueryInfoKeyA(root, nullptr, nullptr, nullptr, &keys, nullptr, nullptr, &values, nullptr, nullptr,
                                nullptr, nullptr) == ERROR_SUCCESS &&
               keys == 0 && values == 0;
    }

private:
    std::unique_ptr<PrivateRootKeys> roots_;
};
#else
// Each test gets an empty temporary directory; the store lives in its sub-directory "store",
// which does not exist until the first write.
class StoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/registry-test-XXXXXX";
        ASSERT_NE(::mkdtemp(&pattern[0]), nullptr);
        temporary_ = pattern;
        store_ = temporary_ + "/store";
        ::setenv("DETECTIONAPI_REGISTRY", store_.c_str(), 1);
    }

    void TearDown() override
    {
        ::unsetenv("DETECTIONAPI_REGISTRY");
        std::error_code ignored;
        std::filesystem::remove_all(temporary_, ignored);
    }

    std::string StoreFile(const char* root = "HKEY_CURRENT_USER") const { return store_ + "/" + root + ".txt"; }

    // Points the store at a copy of the current store file, which this process has never read or
    // written: what is read next comes from the file's text.
    void UseACopyOfTheStore()
    {
        const std::string copy = temporary_ + "/copy";
        WriteFile(copy + "/HKEY_CURRENT_USER.txt", ReadFile(StoreFile()));
        store_ = copy;
        ::setenv("DETECTIONAPI_REGISTRY", store_.c_str(), 1);
    }

    // Whether nothing at all was stored under the root key: its store file was never written.
    bool NothingStored(HKEY root) const
    {
        return !std::filesystem::exists(StoreFile(root == HKEY_LOCAL_MACHINE ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER"));
    }

    std::string temporary_;
    std::string store_;
};
#endif

}  // namespace RegistryTest
