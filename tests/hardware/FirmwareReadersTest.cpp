// The firmware and TPM readers replayed on recorded machines, and their parsers.
#include "linux/FirmwareText.h"
#include "linux/HardwareReaders.h"
#include "plugins/FixtureTree.h"

#include <gtest/gtest.h>

using namespace HardwareTests;
using namespace HardwareTests::Linux;

namespace
{
// Relative to the fixture's root, without a leading slash. On efivarfs a file is named after its
// variable and the GUID of the vendor namespace.
const std::string SecureBootFile = "sys/firmware/efi/efivars/SecureBoot-8be4df61-93ca-11d2-aa0d-00e098032b8c";

// 4 attribute bytes (non-volatile, boot-service and run-time access), then the data byte.
std::string EfiVariable(char data)
{
    // The length is given because the literal contains zero bytes; without it the string would end
    // after the first byte. The result is five bytes long, even when the data byte is zero.
    return std::string("\x06\x00\x00\x00", 4) + data;
}
}  // namespace

TEST(FirmwareReaders, UefiMachineWithSecureBootAndTpm2)
{
    // Each reader works below the given root, so this tree takes the place of the machine's "/".
    FixtureTree tree;
    tree.File("sys/firmware/acpi/tables/DSDT", "")
        .File(SecureBootFile, EfiVariable('\x01'))
        .File("sys/firmware/efi/fw_platform_size", "64\n")
        .File("sys/class/tpm/tpm0/tpm_version_major", "2\n")
        .File("sys/class/tpm/tpmrm0/dev", "253:65536\n");
    const FirmwareInfo info = ReadFirmware(tree.Root());
    EXPECT_EQ(info.type.value, "uefi");
    EXPECT_EQ(info.secureBoot.value, true);
    EXPECT_EQ(info.tpmPresent.value, true);
    // The kernel file holds just the major number 2; the reader turns it into the full version
    // name.
    EXPECT_EQ(info.tpmVersion.value, "2.0");
}

TEST(FirmwareReaders, UefiMachinesWhoseSecureBootIsOffOrCannotBeRead)
{
    FixtureTree off;
    // The .keep file makes an empty tpm folder: the class exists but has no device in it.
    off.File(SecureBootFile, EfiVariable('\0')).File("sys/class/tpm/.keep", "");
    const FirmwareInfo offInfo = ReadFirmware(off.Root());
    EXPECT_EQ(offInfo.type.value, "uefi");
    EXPECT_EQ(offInfo.secureBoot.value, false);

    // efivarfs not mounted: the firmware is known, its Secure Boot state is not.
    FixtureTree unmounted;
    // The efi folder alone settles the type, even though it has no variables.
    unmounted.File("sys/firmware/efi/systab", "ACPI20=0x7ffe4014\n");
    const FirmwareInfo info = ReadFirmware(unmounted.Root());
    EXPECT_EQ(info.type.value, "uefi");
    EXPECT_FALSE(info.secureBoot.value.has_value());
    // Just a part of the reason is compared, so its wording can change as long as it names the
    // variable.
    EXPECT_NE(info.secureBoot.why.find("SecureBoot variable"), std::string::npos) << info.secureBoot.why;

    FixtureTree truncated;
    truncated.File(SecureBootFile, std::string("\x06\x00\x00\x00", 4));
    EXPECT_FALSE(ReadFirmware(truncated.Root()).secureBoot.value.has_value()) << "attributes without a data byte";
}

TEST(FirmwareReaders, BiosMachineWithoutTpm)
{
    FixtureTree tree;
    // ACPI tables without an efi folder beside them are what marks a BIOS machine.
    tree.File("sys/firmware/acpi/tables/DSDT", "").File("sys/firmware/memmap/0/type", "System RAM\n");
    const FirmwareInfo info = ReadFirmware(tree.Root());
    EXPECT_EQ(info.type.value, "bios");
    EXPECT_FALSE(info.secureBoot.value.has_value()) << "no Secure Boot without UEFI";
    EXPECT_FALSE(info.secureBoot.why.empty());
    // False and not unknown: having looked and found nothing is an answer.
    EXPECT_EQ(info.tpmPresent.value, false) << "/sys is readable and holds no TPM";
    EXPECT_FALSE(info.tpmVersion.value.has_value());
}

TEST(FirmwareReaders, MaskedOrMissingSysTellsNothing)
{
    // A container: /sys is there but its firmware folder is an empty mount.
    FixtureTree container;
    container.File("sys/kernel/mm/.keep", "");
    // Made directly because the folder has to exist and be empty; adding a file would put
    // something in it.
    std::filesystem::create_directories(container.Root() + "/sys/firmware");
    const FirmwareInfo masked = ReadFirmware(container.Root());
    EXPECT_FALSE(masked.type.value.has_value());
    EXPECT_NE(masked.type.why.find("/sys/firmware"), std::string::npos);
    EXPECT_EQ(masked.tpmPresent.value, false) << "the rest of /sys still tells there is no TPM";

    FixtureTree empty;
    const FirmwareInfo none = ReadFirmware(empty.Root());
    // With no /sys at all none of the four values may be set, not even a "no TPM".
    EXPECT_FALSE(none.type.value || none.secureBoot.value || none.tpmPresent.value || none.tpmVersion.value);
    EXPECT_NE(none.tpmPresent.why.find("/sys"), std::string::npos);
}

TEST(FirmwareReaders, OlderKernelsTellTpm12ThroughCaps)
{
    FixtureTree tree;
    // There is no tpm_version_major here, so the version comes from the "TCG version" line. The
    // "Firmware version" line also holds a version number and must not be taken for it.
    tree.File("sys/firmware/acpi/.keep", "")
        .File("sys/class/tpm/tpm0/device/caps",
              "Manufacturer: 0x49465800\nTCG version: 1.2\nFirmware version: 6.40\n");
    const FirmwareInfo info = ReadFirmware(tree.Root());
    EXPECT_EQ(info.tpmPresent.value, true);
    EXPECT_EQ(info.tpmVersion.value, "1.2");

    FixtureTree silent;
    // The device folder proves that a TPM is present, but nothing in it tells the version.
    silent.File("sys/class/tpm/tpm0/dev", "10:224\n");
    const FirmwareInfo unknownVersion = ReadFirmware(silent.Root());
    EXPECT_EQ(unknownVersion.tpmPresent.value, true);
    EXPECT_FALSE(unknownVersion.tpmVersion.value.has_value());
}

TEST(FirmwareText, ParsersOfEfiVariablesAndTpmFiles)
{
    EXPECT_EQ(ParseEfiFlagVariable(EfiVariable('\x01')), true);
    EXPECT_EQ(ParseEfiFlagVariable(EfiVariable('\0')), false);
    // Three bytes do not even cover the attributes, so there is no flag to read.
    EXPECT_EQ(ParseEfiFlagVariable(std::string("\x06\0\0", 3)), std::nullopt);

    struct Row
    {
        const char* major;
        std::optional<std::string> version;
    };
    // The line break is optional, as "2\n" and "1" show. Major 1 stands for version 1.2; unknown
    // numbers, empty text and words give no version.
    const Row rows[] = {{"2\n", "2.0"}, {"1", "1.2"}, {"3", std::nullopt}, {"", std::nullopt}, {"two", std::nullopt}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.major);
        EXPECT_EQ(TpmVersionFromMajor(row.major), row.version);
    }
    // Unlike the major number, the version in caps is passed on as it is written.
    EXPECT_EQ(TpmVersionFromCaps("TCG version: 1.1\n"), "1.1");
    // A blank value must end at its own line; reading on past the break would return
    // "Manufacturer: x" as the version.
    EXPECT_EQ(TpmVersionFromCaps("TCG version:   \nManufacturer: x\n"), std::nullopt);
    EXPECT_EQ(TpmVersionFromCaps("Manufacturer: 0x49465800\n"), std::nullopt);
}
