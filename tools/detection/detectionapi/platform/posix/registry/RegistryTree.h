#pragma once

// The registry store in memory: a tree of keys, each with its values in the order they were
// first set. Names are looked up case-insensitively and keep the case they were first given.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform
{
namespace Internal
{

/// ASCII-only lower case, whatever the locale, so that names match the same way everywhere.
std::string FoldRegistryName(const std::string& name);

struct Value
{
    std::string name;
    std::uint32_t type;
    std::string data;
};

class Key
{
public:
    explicit Key(std::string name = std::string());

    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    const std::string& Name() const { return m_Name; }

    const Value* FindValue(const std::string& name) const;
    /// Replaces the data and type of an existing value (keeping its name's case) or appends one.
    void SetValue(const std::string& name, std::uint32_t type, std::string data);
    const std::vector<Value>& Values() const { return m_Values; }

    const Key* FindChild(const std::string& name) const;
    /// The child of that name, made if there is none.
    Key& Child(const std::string& name);
    const std::vector<std::unique_ptr<Key>>& Children() const { return m_Children; }

    /// The key at the path below this one, or null.
    const Key* Find(const std::vector<std::string>& path) const;
    /// The key at the path below this one, making every missing key on the way.
    Key& Make(const std::vector<std::string>& path);

private:
    std::string m_Name;
    std::vector<Value> m_Values;
    std::unordered_map<std::string, std::size_t> m_ValueIndex;
    std::vector<std::unique_ptr<Key>> m_Children;
    std::unordered_map<std::string, std::size_t> m_ChildIndex;
};

}  // namespace Internal
}  // namespace Platform
