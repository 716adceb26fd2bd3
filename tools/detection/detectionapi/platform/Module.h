#pragma once

#include <string>

namespace Platform
{
/// An opaque handle of a loaded module; null stands for no module.
using ModuleHandle = void*;

/// The generic type of a function found in a module; cast it to the function's real type.
using ModuleFunction = void (*)();

/// Loads the module file at path, resolving all of its symbols now. Null when the file cannot be
/// loaded as a module; the file's headers are checked first (CheckModuleFile), so a damaged file
/// is refused before the loader sees it. On failure, a non-null reason receives why (the check's
/// finding or the loader's own message). Loading a module that is already loaded returns the same
/// handle and counts one more reference to it.
ModuleHandle LoadModule(const std::string& path, std::string* reason = nullptr);

/// The function exported by module under the undecorated name, or null when it has none.
ModuleFunction FindModuleFunction(ModuleHandle module, const char* name);

/// Drops one reference to module; dropping the last unloads it and runs its clean-up (the
/// destructors of its static objects).
void CloseModule(ModuleHandle module);

/// The file name the module was loaded from, as the loader knows it; empty when unknown.
std::string GetModulePath(ModuleHandle module);

/// The full file name of the module holding this code: the library's own file, since the platform
/// layer is linked into it.
std::string GetOwnModuleFileName();
}  // namespace Platform
