#pragma once

#include <string>
#include <vector>

namespace SystemTests
{
/// The processor family of a machine name: "x86" for x86_64, amd64, i386 to i686 and x86; "arm"
/// for aarch64, arm64 and arm*; otherwise the machine name itself in lower case.
std::string ArchitectureFamily(const std::string& machine);

/// The instruction-set features reported for a processor family, in a fixed order: one result
/// per name is stored whatever the machine has, so an interpreter can tell "absent" from "not
/// measured". Empty for a family without a table.
const std::vector<std::string>& KnownFeatures(const std::string& family);
}  // namespace SystemTests
