#pragma once

// The text form of one store file (described in the README.md beside this file).

#include "detectionapi/platform/posix/registry/RegistryTree.h"

#include <string>

namespace Platform
{
namespace Internal
{

/// The text of a store file holding the tree below `root`; `title` names the root key in the
/// file's heading comment.
std::string WriteText(const Key& root, const std::string& title);

/// Reads a store file's text into `root` (which should be empty). On a text that does not follow
/// the format returns false with `error` saying where and why; `root` is then incomplete.
bool ReadText(const std::string& text, Key& root, std::string& error);

}  // namespace Internal
}  // namespace Platform
