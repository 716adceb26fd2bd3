/*
 * Reduces a machine name to the processor family that selects a feature table, and hands out that
 * table by reference.
 */
#include "CpuFeatures.h"

#include "CpuFeatureNames.h"


namespace SystemTests
{
namespace
{
std::string Lower(std::string text)
{
    for (char& c : text)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;  // ASCII: no locale's rule
    return text;
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}
}  // namespace

std::string ArchitectureFamily(const std::string& machine)
{
    const std::string m = Lower(machine);
    // The size test guards the indexing. "i586" passes with '5' at index 1 and "86" after it;
    // "i786" does not, and is returned as it stands.
    if (m == "x86_64" || m == "amd64" || m == "x86" || m == "x64"
        || (m.size() == 4 && m[0] == 'i' && m[1] >= '3' && m[1] <= '6' && m.compare(2, 2, "86") == 0))
        return "x86";
    if (m == "aarch64" || StartsWith(m, "arm"))
        return "arm";
    return m;
}

const std::vector<std::string>& KnownFeatures(const std::string& family)
{
    return SystemKeys::CpuFeatureNames(family);
}
}  // namespace SystemTests
