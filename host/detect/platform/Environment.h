#pragma once

namespace DetectHost
{
namespace Environment
{
/// Sets the variable name of this process (and of the programs it starts) to value, unless it is
/// set already: a value the user gave stays.
void SetDefault(const char* name, const char* value);
}  // namespace Environment
}  // namespace DetectHost
