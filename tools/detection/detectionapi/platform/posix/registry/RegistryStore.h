#pragma once

// The store files behind the registry calls: where they live, how they are read (and a damaged
// one moved aside), and how a set of changes is committed by one locked, atomic rewrite.

#include "detectionapi/platform/posix/registry/RegistryTree.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform
{
namespace Internal
{

/// The root keys; each has a store file of its own.
enum class Root
{
    CurrentUser,
    LocalMachine
};

/// One value set through an open key.
struct Change
{
    std::string name;
    std::uint32_t type;
    std::string data;
};

/// The directory holding the store files: $DETECTIONAPI_REGISTRY, else
/// $XDG_CONFIG_HOME/detectionapi, else ~/.config/detectionapi. Empty when none can be found.
std::string StoreDirectory();

/// The current content of a root key's file (an empty tree when there is none yet); the tree is
/// never changed afterwards. Fails with a registry result when the file is refused or cannot be
/// read, with an empty tree.
long LoadStore(Root root, std::shared_ptr<const Key>& tree);

/// Makes the key at `path` below the root if missing and applies `changes` to it in order, by one
/// rewrite of the root's file under the store's lock. Returns a registry result.
long CommitStore(Root root, const std::vector<std::string>& path, const std::vector<Change>& changes);

/// Why this thread's last CommitStore failed, "<store file>: <reason>"; empty after one that
/// succeeded.
std::string LastCommitFailure();

}  // namespace Internal
}  // namespace Platform
