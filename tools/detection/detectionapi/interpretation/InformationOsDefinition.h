#pragma once

#include <string>

/// An operating system as an interpreter describes it: a name and a version. Copied member-wise.
struct InformationOsDefinition
{
    std::string name;        ///< the system's name; takes no part in version comparisons
    unsigned int major = 0;  ///< major version number
    unsigned int minor = 0;  ///< minor version number
};
