#pragma once

#include <string>

namespace Platform
{
/// Checks from its headers alone, without mapping or running any of it, whether the file at path
/// is a module this process's loader can take: the right format, word size, byte order and
/// machine, a library rather than a program, and every part the loader maps inside the file's
/// size. A truncated module passes its magic but would make the loader touch pages past the end
/// of the file, which ends the process instead of failing the load. On false, problem says why.
bool CheckModuleFile(const std::string& path, std::string& problem);
}  // namespace Platform
