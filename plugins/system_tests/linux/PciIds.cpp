/*
 * Turns PCI vendor and device numbers into names, from a pci.ids text stream or from a small
 * built-in table. The stream is read forward once, with a flag telling whether the current lines
 * belong to the wanted vendor, so the scan stops once the answer is settled. The table needs no
 * file and knows vendors only.
 */
#include "PciIds.h"

#include "common/linux/TextFiles.h"

#include <map>

namespace SystemTests::Linux
{
using PluginCommon::Linux::ParseNumber;
using PluginCommon::Linux::Trim;

namespace
{
// "xxxx  Name" at the start of line (after indent tabs): the id and the name, or nothing.
bool SplitEntry(const std::string& line, std::size_t indent, unsigned int& id, std::string& name)
{
    // Four id digits and two blanks take six characters: with indent 1 the blanks sit at 5 and 6
    // and the name starts at 7. The length test comes first because compare throws when its start
    // lies past the end.
    if (line.size() < indent + 6 || line.compare(indent + 4, 2, "  ") != 0)
        return false;
    const std::optional<std::uint64_t> value = ParseNumber(line.substr(indent, 4), 16);
    if (!value)
        return false;
    id = static_cast<unsigned int>(*value);
    name = Trim(line.substr(indent + 6));
    return !name.empty();
}
}  // namespace

PciNames LookupPciIds(std::istream& database, unsigned int vendor, unsigned int device)
{
    PciNames names;
    std::string line;
    bool inVendor = false;
    while (std::getline(database, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        // "C xx  Class" opens the class section after the last vendor.
        if (line.compare(0, 2, "C ") == 0)
            break;
        unsigned int id = 0;
        std::string name;
        // Lines with two tabs, the subsystem entries below a device, match neither branch and are
        // passed over.
        if (line[0] != '\t')
        {
            if (inVendor)
                break;  // past our vendor's devices
            inVendor = SplitEntry(line, 0, id, name) && id == vendor;
            if (inVendor)
                names.vendor = name;
        }
        else if (inVendor && line.size() > 1 && line[1] != '\t' && SplitEntry(line, 1, id, name) && id == device)
        {
            names.device = name;
            break;
        }
    }
    // A vendor found without the device leaves only the vendor set.
    return names;
}

std::optional<std::string> KnownVendorName(unsigned int vendor)
{
    static const std::map<unsigned int, const char*> vendors = {
        {0x1002, "AMD"},       {0x1022, "AMD"},          {0x10de, "NVIDIA"},    {0x8086, "Intel"},
        {0x1013, "Cirrus Logic"}, {0x102b, "Matrox"},    {0x106b, "Apple"},     {0x1234, "QEMU"},
        {0x1414, "Microsoft"}, {0x15ad, "VMware"},       {0x1a03, "ASPEED"},    {0x1af4, "Red Hat"},
        {0x1d17, "Zhaoxin"},   {0x5143, "Qualcomm"},     {0x80ee, "VirtualBox"}};
    const auto it = vendors.find(vendor);
    if (it == vendors.end())
        return std::nullopt;
    return std::string(it->second);
}
}  // namespace SystemTests::Linux
