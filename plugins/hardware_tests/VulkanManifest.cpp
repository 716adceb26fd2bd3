/*
 * Checks a driver manifest's JSON step by step and writes a finished driver search to the result
 * database. ParseDriverManifest stops at the first thing that is absent or of the wrong kind and
 * answers with that reason, so a known answer has a library path that is not empty and a version
 * that IsVersion accepts. StoreVulkanDrivers numbers the drivers and the skipped manifests
 * separately, each from 0.
 */
#include "VulkanDrivers.h"

#include "FormatKey.h"
#include "HardwareResultKeys.h"
#include "HardwareStore.h"

#include "detectionapi/resultdatabase/IResultDatabase.h"

#include <nlohmann/json.hpp>

namespace HardwareTests
{
namespace
{
// "1.3.246" or "1.3": what the loader reads as an API version; anything else is no version.
bool IsVersion(const std::string& text)
{
    // Counts the dots, while digits counts the current part's length. "1.3.246" ends with two dots
    // and three digits and passes; "1" has no dot and fails.
    unsigned int parts = 0;
    std::size_t digits = 0;
    for (const char c : text)
    {
        if (c >= '0' && c <= '9')
        {
            // Nine digits at most keep each part within 32 bits.
            if (++digits > 9)
                return false;
            continue;
        }
        // A dot needs a digit before it, which refuses ".3" and "1..3"; the final digits test
        // refuses "1.3.".
        if (c != '.' || digits == 0)
            return false;
        ++parts;
        digits = 0;
    }
    return digits > 0 && (parts == 1 || parts == 2);
}

const nlohmann::json* Member(const nlohmann::json& object, const char* name)
{
    const auto found = object.find(name);
    return found != object.end() ? &*found : nullptr;
}
}  // namespace

Measured<DriverManifest> ParseDriverManifest(const std::string& text)
{
    using Answer = Measured<DriverManifest>;
    // Without exceptions and without comments: a manifest is plain JSON or it is not one.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false, false);
    if (document.is_discarded())
        return Answer::Unknown("not JSON");
    const nlohmann::json* icd = document.is_object() ? Member(document, "ICD") : nullptr;
    if (icd == nullptr || !icd->is_object())
        return Answer::Unknown("no ICD object");
    const nlohmann::json* library = Member(*icd, "library_path");
    if (library == nullptr || !library->is_string() || library->get_ref<const std::string&>().empty())
        return Answer::Unknown("no ICD.library_path text");
    const nlohmann::json* api = Member(*icd, "api_version");
    if (api == nullptr || !api->is_string())
        return Answer::Unknown("no ICD.api_version text");
    DriverManifest manifest{library->get<std::string>(), api->get<std::string>()};
    if (!IsVersion(manifest.apiVersion))
        return Answer::Unknown("ICD.api_version is not a version: " + manifest.apiVersion);
    return Answer::Known(manifest);
}

std::string BaseName(const std::string& path)
{
    // A path that ends in a separator gives an empty name.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void StoreVulkanDrivers(Detection::IResultDatabase& database, const VulkanDriverSearch& search)
{
    using namespace HardwareKeys;
    // Written even when no driver was found, so the count is then 0.
    database.SetULong(VulkanDriverCount, static_cast<std::uint32_t>(search.drivers.size()));
    for (unsigned int i = 0; i < search.drivers.size(); ++i)
    {
        const VulkanDriver& driver = search.drivers[i];
        database.SetString(VulkanDriverApiFormat, driver.api.c_str(), i);
        database.SetString(VulkanDriverLibraryFormat, driver.library.c_str(), i);
        database.SetBool(VulkanDriverFoundFormat, driver.found, i);
    }
    for (unsigned int i = 0; i < search.skipped.size(); ++i)
        StoreUnknown(database, SystemKeys::FormatKey(VulkanManifestFormat, i), search.skipped[i]);
}
}  // namespace HardwareTests
