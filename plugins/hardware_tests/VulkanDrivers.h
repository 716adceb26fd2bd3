#pragma once

#include "common/Measured.h"

#include <string>
#include <vector>

namespace Detection
{
class IResultDatabase;
}

// The Vulkan drivers installed on the machine, learnt from the manifest files through which the
// Vulkan loader finds them, without loading the loader or any driver. A manifest's api_version is
// what the driver claims for itself, not what a device offers: it is shown, never judged.
namespace HardwareTests
{
using PluginCommon::Measured;

/// What a driver manifest says: ICD.library_path and ICD.api_version.
struct DriverManifest
{
    std::string libraryPath;
    std::string apiVersion;  ///< as written, "1.3.246"
};

/// One manifest's text read strictly as JSON; unknown with the reason when it is not JSON, or
/// when ICD.library_path or ICD.api_version is missing or not a text of the expected form.
Measured<DriverManifest> ParseDriverManifest(const std::string& text);

/// One installed driver.
struct VulkanDriver
{
    std::string manifest;  ///< the manifest's path on the machine
    std::string library;   ///< the base name of the library it names
    std::string api;       ///< the manifest's api_version
    bool found = true;     ///< false: the library is not where the manifest says
};

/// A manifest that was left out, and why: "<path>: <reason>".
struct VulkanDriverSearch
{
    std::vector<VulkanDriver> drivers;
    std::vector<std::string> skipped;
};

/// The drivers as the platform's loader would find them (Linux: its manifest folders and
/// variables, every file below root; Windows: the drivers the display adapters register and the
/// older list in the registry). Manifests whose library is built for another machine are left
/// out with the reason.
VulkanDriverSearch FindVulkanDrivers(const std::string& root);

/// vulkan.driver.count, vulkan.driver%u.api, .library and .found; unknown.vulkan.manifest%u for
/// every manifest left out.
void StoreVulkanDrivers(Detection::IResultDatabase& database, const VulkanDriverSearch& search);

/// The last component of a path written with '/' or '\\'.
std::string BaseName(const std::string& path);
}  // namespace HardwareTests
