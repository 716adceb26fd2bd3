#pragma once

#include <istream>
#include <optional>
#include <string>

namespace SystemTests::Linux
{
struct PciNames
{
    std::optional<std::string> vendor;
    std::optional<std::string> device;
};

/// Looks a vendor and device up in a pci.ids database ("vvvv  Vendor" lines, each followed by
/// "<tab>dddd  Device" lines; "#" comments; the device class section at the end is not read).
PciNames LookupPciIds(std::istream& database, unsigned int vendor, unsigned int device);

/// The name of a graphics vendor we know by its PCI vendor id, for systems without pci.ids.
std::optional<std::string> KnownVendorName(unsigned int vendor);
}  // namespace SystemTests::Linux
