#pragma once

#include <optional>
#include <string>

// The parsers of the firmware and TPM files of sysfs: pure functions of the text.
namespace HardwareTests::Linux
{
/// The state of an EFI variable file of efivarfs holding one byte: the file is 4 attribute bytes
/// followed by the data, so "SecureBoot" is on when its fifth byte is not 0. Nothing when the
/// file is shorter.
std::optional<bool> ParseEfiFlagVariable(const std::string& bytes);

/// "2.0" or "1.2" from the number of a tpmN/tpm_version_major file ("2", "1").
std::optional<std::string> TpmVersionFromMajor(const std::string& text);

/// "1.2" from the "TCG version: 1.2" line of a TPM 1.x device's caps file; the file exists
/// only for 1.x devices, but its version line is trusted over that.
std::optional<std::string> TpmVersionFromCaps(const std::string& text);
}  // namespace HardwareTests::Linux
