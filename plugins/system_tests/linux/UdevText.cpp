/*
 * Picks single properties out of udev database text and translates udev's partition table names.
 */
#include "UdevText.h"

#include "common/linux/TextFiles.h"

namespace SystemTests::Linux
{
using PluginCommon::Linux::ForEachLine;
using PluginCommon::Linux::TrimView;

std::optional<std::string> UdevProperty(std::string_view entry, std::string_view name)
{
    std::optional<std::string> value;
    ForEachLine(entry, [&](std::string_view line) {
        // "E:", the name and "=" take three characters more than the name, so a line with nothing
        // after "=" is skipped.
        if (line.size() > name.size() + 3 && line.compare(0, 2, "E:") == 0 && line.compare(2, name.size(), name) == 0 &&
            line[2 + name.size()] == '=')
            value = std::string(TrimView(line.substr(3 + name.size())));
    });
    // When a property is repeated, the last line wins.
    return value;
}

std::optional<std::string> PartitionStyleOfTableType(const std::string& type)
{
    if (type == "gpt")
        return std::string("gpt");
    if (type == "dos")
        return std::string("mbr");
    return std::nullopt;
}
}  // namespace SystemTests::Linux
