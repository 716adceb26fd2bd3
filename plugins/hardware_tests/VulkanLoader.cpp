/*
 * Turns a packed version into text with shifts and masks: 4206842 gives "1.3.250".
 */
#include "VulkanLoader.h"

#include <cstdio>

namespace HardwareTests
{
std::string VulkanVersionText(std::uint32_t version)
{
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u.%u", (version >> 22) & 0x7fu, (version >> 12) & 0x3ffu, version & 0xfffu);
    return text;
}
}  // namespace HardwareTests
