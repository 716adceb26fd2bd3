// Telling a hypervisor by what it says of itself, on every system: its processor signature, the
// DMI names, and the SMBIOS tables Windows hands out raw.
#include "Hypervisor.h"
#include "Smbios.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace SystemTests;

// Feeds recorded strings and hand-built bytes to the functions that name a hypervisor and checks
// the names they return. A processor signature, a set of DMI names and a ProcessorIdentification
// each lead to a short machine name, with "none" or an empty optional where no hypervisor is
// recognised. The SMBIOS test builds its input with Structure, which appends one structure to a
// table, and RawSmbios, which puts the header in front. The names ParseSmbios returns then go on
// to MachineFromDmi, so both steps are checked together.
TEST(Hypervisor, SignaturesAndDmiNames)
{
    // The KVM signature ends in zero bytes, so its length of 12 is given: built from the pointer
    // alone, the string would stop after nine characters. The blanks ending the Parallels and
    // bhyve signatures belong to them too. The last row is a signature answered with "other".
    const std::pair<std::string, const char*> signatures[] = {
        {std::string("KVMKVMKVM\0\0\0", 12), "kvm"}, {"Microsoft Hv", "hyperv"}, {"VMwareVMware", "vmware"},
        {"XenVMMXenVMM", "xen"},   {"VBoxVBoxVBox", "virtualbox"}, {"prl hyperv  ", "parallels"},
        {"bhyve bhyve ", "bhyve"}, {"TCGTCGTCGTCG", "qemu"},        {"ACRNACRNACRN", "other"},
    };
    for (const auto& [signature, machine] : signatures)
        EXPECT_EQ(MachineFromHypervisorSignature(signature), machine) << signature;

    struct Row
    {
        const char* vendor;
        const char* product;
        const char* firmware;
        const char* machine;  // nullptr: no hypervisor named
    };
    // One vendor occurs with both outcomes: Oracle with VirtualBox is a guest while Oracle with a
    // SUN FIRE server is not, and Microsoft needs the product "Virtual Machine". A match on the
    // vendor alone would break these rows.
    const Row rows[] = {
        {"QEMU", "Standard PC (Q35 + ICH9, 2009)", "SeaBIOS", "qemu"},
        {"Red Hat", "KVM", "SeaBIOS", "kvm"},
        {"OpenStack Foundation", "KVM", "", "kvm"},
        {"VMware, Inc.", "VMware Virtual Platform", "Phoenix Technologies LTD", "vmware"},
        {"innotek GmbH", "VirtualBox", "innotek GmbH", "virtualbox"},
        {"Oracle Corporation", "VirtualBox", "", "virtualbox"},
        {"Oracle Corporation", "SUN FIRE X4170 M2 SERVER", "American Megatrends Inc.", nullptr},
        {"Microsoft Corporation", "Virtual Machine", "Microsoft Corporation", "hyperv"},
        {"Microsoft Corporation", "Surface Laptop 5", "Microsoft Corporation", nullptr},
        {"Xen", "HVM domU", "Xen", "xen"},
        {"Parallels International GmbH.", "Parallels ARM Virtual Machine", "Parallels International GmbH.", "parallels"},
        {"FreeBSD", "BHYVE", "BHYVE", "bhyve"},
        {"Dell Inc.", "XPS 13 9310", "Dell Inc.", nullptr},
        // A maker's name inside another text names nothing.
        {"To Be Filled By O.E.M.", "QEMU lookalike", "", nullptr},
        {"", "", "", nullptr},
    };
    // The conditional turns a nullptr into an empty optional first, since a std::string must not
    // be built from a null pointer.
    for (const Row& row : rows)
        EXPECT_EQ(MachineFromDmi(row.vendor, row.product, row.firmware),
                  row.machine ? std::optional<std::string>(row.machine) : std::nullopt)
            << row.vendor << " / " << row.product;
}

TEST(Hypervisor, TheRootPartitionOfHyperVIsTheHost)
{
    // The three checks build on one object. Without a hypervisor the answer is "none", then the
    // signature decides, and at last the root partition flag overrides the signature, which is
    // still set.
    ProcessorIdentification identification;
    EXPECT_EQ(MachineFromIdentification(identification), "none");
    identification.hypervisorPresent = true;
    identification.signature = "Microsoft Hv";
    EXPECT_EQ(MachineFromIdentification(identification), "hyperv");
    identification.rootPartition = true;
    EXPECT_EQ(MachineFromIdentification(identification), "none") << "WSL2, VBS or Hyper-V on the host itself";
}

namespace
{
// A structure: type, formatted area (after its 4-byte header) and strings.
void Structure(std::vector<unsigned char>& table, unsigned char type, std::vector<unsigned char> formatted,
               const std::vector<std::string>& strings)
{
    table.push_back(type);
    // The length byte counts the header and the formatted area but not the strings: four formatted
    // bytes give 8. It is one byte, so the formatted area may hold at most 251 bytes.
    table.push_back(static_cast<unsigned char>(4 + formatted.size()));
    table.push_back(0x00);
    table.push_back(0x01);  // handle
    table.insert(table.end(), formatted.begin(), formatted.end());
    for (const std::string& text : strings)
    {
        table.insert(table.end(), text.begin(), text.end());
        table.push_back(0);
    }
    // A structure ends with two zero bytes. After strings, the last one's terminator is the first
    // of them; without strings it has to be added here.
    if (strings.empty())
        table.push_back(0);
    table.push_back(0);
}

// The claimed length is passed apart from the table so that a caller chooses what the header says.
// It is written low byte first into two bytes, so it must stay below 65536.
std::vector<unsigned char> RawSmbios(const std::vector<unsigned char>& table, std::size_t claimed)
{
    // The header: calling method, SMBIOS 3.4, revision, then the table's length.
    std::vector<unsigned char> raw(8 + table.size(), 0);
    raw[1] = 3;
    raw[2] = 4;
    raw[4] = static_cast<unsigned char>(claimed & 0xff);
    raw[5] = static_cast<unsigned char>(claimed >> 8 & 0xff);
    for (std::size_t i = 0; i < table.size(); ++i)
        raw[8 + i] = table[i];
    return raw;
}
}  // namespace

TEST(Smbios, FirmwareAndSystemNamesOfTheRawTables)
{
    std::vector<unsigned char> table;
    // BIOS information: vendor is string 1, version string 2.
    Structure(table, 0, {1, 2, 0x00, 0xe8}, {"SeaBIOS", "1.16.2-debian-1.16.2-1"});
    // A reader that does not skip both closing zeros here would start the next structure one byte
    // off and miss the system names.
    Structure(table, 32, {0, 0, 0, 0, 0, 0, 0}, {});  // a structure without strings
    // System information: manufacturer string 1, product string 2 (3: version).
    Structure(table, 1, {1, 2, 3, 0}, {"QEMU", "Standard PC (Q35 + ICH9, 2009)", "pc-q35-8.2"});
    Structure(table, 127, {}, {});
    const std::vector<unsigned char> raw = RawSmbios(table, table.size());
    const std::optional<SmbiosNames> names = ParseSmbios(raw.data(), raw.size());
    ASSERT_TRUE(names.has_value());
    EXPECT_EQ(names->firmwareVendor, "SeaBIOS");
    EXPECT_EQ(names->systemVendor, "QEMU");
    EXPECT_EQ(names->productName, "Standard PC (Q35 + ICH9, 2009)");
    EXPECT_EQ(MachineFromDmi(names->systemVendor, names->productName, names->firmwareVendor), std::string("qemu"));

    // A length past the data is refused; a table cut inside a structure keeps what came before.
    EXPECT_EQ(ParseSmbios(raw.data(), raw.size() - 1), std::nullopt);
    // Seven bytes are fewer than the 8-byte header, so the length field's last byte is not there.
    EXPECT_EQ(ParseSmbios(raw.data(), 7), std::nullopt);
    // The first structure takes exactly 40 bytes: 8 for header and formatted area, 8 for "SeaBIOS"
    // with its zero, 23 for the version with its zero and 1 closing zero. The slice holds it whole
    // and nothing of the later ones, and the claimed 40 agrees with the data.
    const std::vector<unsigned char> cut = RawSmbios(std::vector<unsigned char>(table.begin(), table.begin() + 40), 40);
    const std::optional<SmbiosNames> partial = ParseSmbios(cut.data(), cut.size());
    ASSERT_TRUE(partial.has_value());
    EXPECT_EQ(partial->firmwareVendor, "SeaBIOS");
    EXPECT_EQ(partial->systemVendor, "") << "the system structure was cut off";

    // A string number past the strings names nothing.
    std::vector<unsigned char> wrong;
    // String numbers count from 1. The manufacturer asks for string 7 of one and stays empty,
    // while the product asks for string 1 and is still read.
    Structure(wrong, 1, {7, 1, 0, 0}, {"Only"});
    const std::vector<unsigned char> rawWrong = RawSmbios(wrong, wrong.size());
    const std::optional<SmbiosNames> odd = ParseSmbios(rawWrong.data(), rawWrong.size());
    ASSERT_TRUE(odd.has_value());
    EXPECT_EQ(odd->systemVendor, "");
    EXPECT_EQ(odd->productName, "Only");
}
