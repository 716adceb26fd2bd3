#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace SystemTests::Linux
{
/// A property of a udev database entry (/run/udev/data/b8:0), whose lines "E:ID_PART_TABLE_TYPE=gpt"
/// hold the device's properties.
std::optional<std::string> UdevProperty(std::string_view entry, std::string_view name);

/// The partition style of a udev ID_PART_TABLE_TYPE: "gpt", "mbr" (udev's "dos"); nothing for
/// another table.
std::optional<std::string> PartitionStyleOfTableType(const std::string& type);
}  // namespace SystemTests::Linux
