/*
 * Turns measurements into result database entries, one typed setter for text, flags and numbers.
 * Each looks at the optional first and, when it is empty, passes the reason on instead of a value.
 * StoreFirmware sends its four fields through them separately, so one unknown field does not keep
 * the others from being stored.
 */
#include "HardwareStore.h"

#include "HardwareResultKeys.h"
#include "UnknownReason.h"

#include "detectionapi/resultdatabase/IResultDatabase.h"

#include <limits>

namespace HardwareTests
{
void StoreUnknown(Detection::IResultDatabase& database, const std::string& key, const std::string& why)
{
    SystemKeys::StoreUnknownReason(database, key, why);
}

void StoreText(Detection::IResultDatabase& database, const std::string& key, const Measured<std::string>& measured)
{
    // The key is an argument to "%s" and not the format itself, so a percent sign in it stays
    // plain text.
    if (measured.value)
        database.SetString("%s", measured.value->c_str(), key.c_str());
    else
        StoreUnknown(database, key, measured.why);
}

void StoreFlag(Detection::IResultDatabase& database, const std::string& key, const Measured<bool>& measured)
{
    if (measured.value)
        database.SetBool("%s", *measured.value, key.c_str());
    else
        StoreUnknown(database, key, measured.why);
}

void StoreNumber(Detection::IResultDatabase& database, const std::string& key, const Measured<std::uint64_t>& measured)
{
    constexpr std::uint64_t largest = std::numeric_limits<std::uint32_t>::max();
    // Clamped before the cast, which would otherwise wrap: 4294967296 would become 0.
    if (measured.value)
        database.SetULong("%s", static_cast<std::uint32_t>(*measured.value > largest ? largest : *measured.value),
                          key.c_str());
    else
        StoreUnknown(database, key, measured.why);
}

void StoreFirmware(Detection::IResultDatabase& database, const FirmwareInfo& info)
{
    using namespace HardwareKeys;
    StoreText(database, FirmwareType, info.type);
    StoreFlag(database, FirmwareSecureBoot, info.secureBoot);
    StoreFlag(database, TpmPresent, info.tpmPresent);
    StoreText(database, TpmVersion, info.tpmVersion);
}
}  // namespace HardwareTests
