/*
 * Turns the raw contents of firmware and TPM files into optional answers, where nothing means that
 * the text did not tell.
 */
#include "FirmwareText.h"

#include "common/linux/TextFiles.h"

namespace HardwareTests::Linux
{
std::optional<bool> ParseEfiFlagVariable(const std::string& bytes)
{
    if (bytes.size() < 5)
        return std::nullopt;
    return bytes[4] != '\0';
}

std::optional<std::string> TpmVersionFromMajor(const std::string& text)
{
    // An empty optional equals neither number, so text that is no number ends as nothing.
    const std::optional<std::uint64_t> major = PluginCommon::Linux::ParseNumber(text);
    if (major == 2u)
        return std::string("2.0");
    if (major == 1u)
        return std::string("1.2");
    return std::nullopt;
}

std::optional<std::string> TpmVersionFromCaps(const std::string& text)
{
    const std::size_t at = text.find("TCG version:");
    if (at == std::string::npos)
        return std::nullopt;
    const std::size_t end = text.find('\n', at);
    // "TCG version:" has 12 characters; without a newline the value runs to the end of the text.
    const std::string version = PluginCommon::Linux::Trim(
        text.substr(at + 12, end == std::string::npos ? std::string::npos : end - at - 12));
    if (version.empty())
        return std::nullopt;
    return version;
}
}  // namespace HardwareTests::Linux
