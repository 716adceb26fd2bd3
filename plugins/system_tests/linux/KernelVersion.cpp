/*
 * Extracts the major and minor number from the front of a kernel release string. ReadDecimal
 * advances a shared position, so ParseKernelVersion can continue where the last number ended.
 */
#include "KernelVersion.h"

#include <cctype>
#include <limits>

namespace SystemTests::Linux
{
namespace
{
// Reads the decimal number at position, moving past it; nothing when there is none or it does
// not fit.
std::optional<unsigned int> ReadDecimal(const std::string& text, std::size_t& position)
{
    const std::size_t start = position;
    unsigned long long value = 0;
    while (position < text.size() && std::isdigit(static_cast<unsigned char>(text[position])))
    {
        value = value * 10 + static_cast<unsigned long long>(text[position] - '0');
        // Checked after every digit, so value stays far below the limit of its wider type and
        // cannot wrap.
        if (value > std::numeric_limits<unsigned int>::max())
            return std::nullopt;
        ++position;
    }
    if (position == start)
        return std::nullopt;
    return static_cast<unsigned int>(value);
}
}  // namespace

std::optional<KernelVersion> ParseKernelVersion(const std::string& release)
{
    std::size_t position = 0;
    const std::optional<unsigned int> major = ReadDecimal(release, position);
    if (!major)
        return std::nullopt;
    KernelVersion version;
    version.major = *major;
    if (position < release.size() && release[position] == '.')
    {
        ++position;
        // For "6.1.0-18-amd64" this reads 1 and ignores the rest. With no readable number after
        // the dot, minor stays 0.
        if (const std::optional<unsigned int> minor = ReadDecimal(release, position))
            version.minor = *minor;
    }
    return version;
}
}  // namespace SystemTests::Linux
