#pragma once

#include "FirmwareInfo.h"
#include "common/Measured.h"

#include "FormatKey.h"

#include <cstdint>
#include <string>

namespace Detection
{
class IResultDatabase;
}

// Storing measurements under the keys of HardwareResultKeys.h: a value when it was measured,
// else the text "unknown.<key>" saying why.
namespace HardwareTests
{
using PluginCommon::Measured;

void StoreText(Detection::IResultDatabase& database, const std::string& key, const Measured<std::string>& measured);
void StoreFlag(Detection::IResultDatabase& database, const std::string& key, const Measured<bool>& measured);
/// Numbers above the u32 range are stored as 4294967295.
void StoreNumber(Detection::IResultDatabase& database, const std::string& key, const Measured<std::uint64_t>& measured);

/// Only the reason, for a value that has no Measured of its own.
void StoreUnknown(Detection::IResultDatabase& database, const std::string& key, const std::string& why);

void StoreFirmware(Detection::IResultDatabase& database, const FirmwareInfo& info);
}  // namespace HardwareTests
