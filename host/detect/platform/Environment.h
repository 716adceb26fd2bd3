#pragma once

#include <string>

namespace Environment
{
/// Sets the variable for this process (and so for the modules it loads) unless it is set and
/// not empty.
void SetDefault(const std::string& name, const std::string& value);
}  // namespace Environment
