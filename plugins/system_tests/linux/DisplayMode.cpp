/*
 * Turns one mode line into a width and a height, and gives nothing unless both parse as numbers
 * from 1 to 65536.
 */
#include "DisplayMode.h"

#include "common/linux/TextFiles.h"

namespace SystemTests::Linux
{
using PluginCommon::Linux::ParseNumber;
using PluginCommon::Linux::Trim;

std::optional<DisplayMode> ParseDisplayMode(const std::string& line)
{
    std::string text = Trim(line);
    // The interlace mark goes first; otherwise "1920x1080i" would leave "1080i" as the height,
    // which is not a plain number.
    if (!text.empty() && text.back() == 'i')
        text.pop_back();
    const std::size_t x = text.find('x');
    if (x == std::string::npos)
        return std::nullopt;
    const std::optional<std::uint64_t> width = ParseNumber(text.substr(0, x));
    const std::optional<std::uint64_t> height = ParseNumber(text.substr(x + 1));
    // Larger than any panel made; a bigger number is a misread, not a mode.
    constexpr std::uint64_t limit = 1u << 16;
    if (!width || !height || *width == 0 || *height == 0 || *width > limit || *height > limit)
        return std::nullopt;
    return DisplayMode{static_cast<unsigned int>(*width), static_cast<unsigned int>(*height)};
}
}  // namespace SystemTests::Linux
