#include "detectionapi/platform/posix/registry/RegistryTree.h"

#include <utility>

namespace Platform
{
namespace RegistryStore
{

std::string FoldName(const std::string& name)
{
    std::string folded(name);
    for (char& c : folded)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

Key::Key(std::string name) : name_(std::move(name)) {}

const Value* Key::FindValue(const std::string& name) const
{
    auto it = valueIndex_.find(FoldName(name));
    return it == valueIndex_.end() ? nullptr : &values_[it->second];
}

void Key::SetValue(const std::string& name, std::uint32_t type, std::string data)
{
    auto inserted = valueIndex_.emplace(FoldName(name), values_.size());
    if (!inserted.second)
    {
        Value& value = values_[inserted.first->second];
        value.type = type;
        value.data = std::move(data);
        return;
    }
    values_.push_back(Value{name, type, std::move(data)});
}

const Key* Key::FindChild(const std::string& name) const
{
    auto it = childIndex_.find(FoldName(name));
    return it == childIndex_.end() ? nullptr : children_[it->second].get();
}

Key& Key::Child(const std::string& name)
{
    auto inserted = childIndex_.emplace(FoldName(name), children_.size());
    if (inserted.second)
        children_.push_back(std::make_unique<Key>(name));
    return *children_[inserted.first->second];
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

}  // namespace RegistryStore
}  // namespace Platform
