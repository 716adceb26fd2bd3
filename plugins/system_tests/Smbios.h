#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace SystemTests
{
/// The names of the firmware's SMBIOS tables that tell a virtual machine.
struct SmbiosNames
{
    std::string firmwareVendor;  ///< BIOS information (type 0), vendor
    std::string systemVendor;    ///< system information (type 1), manufacturer
    std::string productName;     ///< system information (type 1), product name
};

/// Parses the raw SMBIOS data as Windows hands it out (GetSystemFirmwareTable('RSMB'): an 8-byte
/// header whose last 4 bytes are the table's length, then the structures). Nothing when the data
/// is too short for its header or its length; a structure that runs past the end ends the walk.
std::optional<SmbiosNames> ParseSmbios(const unsigned char* data, std::size_t size);
}  // namespace SystemTests
