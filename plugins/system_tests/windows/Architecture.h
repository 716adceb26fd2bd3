#pragma once

#include <optional>
#include <string>

namespace SystemTests
{
namespace Windows
{
/// The machine name of the processor the system runs on (not the one this module was built
/// for), in the names the feature tables know: "x86_64", "x86", "aarch64", "arm".
std::optional<std::string> NativeArchitecture();
}  // namespace Windows
}  // namespace SystemTests
