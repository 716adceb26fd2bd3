#pragma once

#include <optional>
#include <string>

namespace SystemTests::Linux
{
struct DisplayMode
{
    unsigned int width = 0;
    unsigned int height = 0;
};

/// A mode line of a connector's "modes" file, "1920x1080" (an "i" for interlaced may follow).
std::optional<DisplayMode> ParseDisplayMode(const std::string& line);
}  // namespace SystemTests::Linux
