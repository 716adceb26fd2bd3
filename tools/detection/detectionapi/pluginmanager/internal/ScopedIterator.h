#pragma once

#include "detectionapi/pluginmanager/PluginIterator.h"
#include "detectionapi/pluginmanager/PluginManager.h"

#include <memory>

namespace PluginManagerAPI
{
namespace Internal
{
// Hands an iterator back to the manager that made it.
class IteratorRelease
{
public:
    explicit IteratorRelease(PluginManager& manager) : m_Manager(&manager) {}
    void operator()(PluginIterator* iterator) const { m_Manager->ReleaseIterator(iterator); }

private:
    PluginManager* m_Manager;
};

// An iterator that goes back to its manager however the walk ends, also by an exception.
using ScopedIterator = std::unique_ptr<PluginIterator, IteratorRelease>;

// A new iterator over the descriptors registered with manager.
inline ScopedIterator IterateRegistered(PluginManager& manager)
{
    return ScopedIterator(manager.CreateIterator(), IteratorRelease(manager));
}
}  // namespace Internal
}  // namespace PluginManagerAPI
