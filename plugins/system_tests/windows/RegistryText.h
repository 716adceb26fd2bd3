#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace SystemTests
{
namespace Windows
{
/// The text value name of the key subKey below root (REG_SZ or REG_EXPAND_SZ, unexpanded); empty
/// when there is none or it is empty.
std::optional<std::string> ReadRegistryText(HKEY root, const char* subKey, const char* name);

/// The 32-bit number value name of the key subKey below root.
std::optional<DWORD> ReadRegistryNumber(HKEY root, const char* subKey, const char* name);
}  // namespace Windows
}  // namespace SystemTests
