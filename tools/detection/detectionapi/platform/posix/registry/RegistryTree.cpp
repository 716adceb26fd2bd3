/*
 * Keeps a key's values and children in vectors, in the order they were added, beside hash maps
 * from the folded name to the position in the vector. Entries are appended and not removed, so a
 * stored position stays right. SetValue and Child add what is missing, while the Find functions
 * just look up; Find and Make follow a path name by name, and an empty path gives the key itself.
 */
#include "detectionapi/platform/posix/registry/RegistryTree.h"

#include <utility>

namespace Platform
{
namespace Internal
{

std::string FoldRegistryName(const std::string& name)
{
    std::string folded(name);
    for (char& c : folded)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

Key::Key(std::string name) : m_Name(std::move(name)) {}

// The pointer leads into the vector, so a later SetValue that appends may invalidate it.
const Value* Key::FindValue(const std::string& name) const
{
    auto it = m_ValueIndex.find(FoldRegistryName(name));
    return it == m_ValueIndex.end() ? nullptr : &m_Values[it->second];
}

void Key::SetValue(const std::string& name, std::uint32_t type, std::string data)
{
    // The size before the append is the new entry's index. Setting "PATH" after "Path" inserts
    // nothing and updates the old entry.
    auto inserted = m_ValueIndex.emplace(FoldRegistryName(name), m_Values.size());
    if (!inserted.second)
    {
        Value& value = m_Values[inserted.first->second];
        value.type = type;
        value.data = std::move(data);
        return;
    }
    m_Values.push_back(Value{name, type, std::move(data)});
}

const Key* Key::FindChild(const std::string& name) const
{
    auto it = m_ChildIndex.find(FoldRegistryName(name));
    return it == m_ChildIndex.end() ? nullptr : m_Children[it->second].get();
}

Key& Key::Child(const std::string& name)
{
    auto inserted = m_ChildIndex.emplace(FoldRegistryName(name), m_Children.size());
    // Children are held by pointer, so references to them survive growth of this vector.
    if (inserted.second)
        m_Children.push_back(std::make_unique<Key>(name));
    return *m_Children[inserted.first->second];
}

const Key* Key::Find(const std::vector<std::string>& path) const
{
    const Key* key = this;
    for (const std::string& component : path)
    {
        key = key->FindChild(component);
        if (!key)
            return nullptr;
    }
    return key;
}

Key& Key::Make(const std::vector<std::string>& path)
{
    Key* key = this;
    for (const std::string& component : path)
        key = &key->Child(component);
    return *key;
}

}  // namespace Internal
}  // namespace Platform
