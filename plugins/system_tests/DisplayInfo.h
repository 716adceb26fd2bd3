#pragma once

#include <cstdint>
#include "MissingReasons.h"

#include <optional>
#include <string>
#include <vector>

namespace SystemTests
{
/// One display adapter (graphics device). A field the system does not expose stays empty.
struct DisplayAdapter
{
    std::optional<std::string> name;        ///< model name
    std::optional<std::string> vendor;      ///< vendor name
    std::optional<std::string> vendorId;    ///< bus vendor id, e.g. "0x10de"
    std::optional<std::string> deviceId;    ///< bus device id, e.g. "0x1c82"
    std::optional<std::string> driver;      ///< the driver in charge
    std::optional<std::string> bus;         ///< the bus address, e.g. "0000:01:00.0"
    std::optional<std::uint64_t> memoryMiB; ///< dedicated video memory
    std::optional<std::uint64_t> sharedMemoryMiB;  ///< system memory it may share, where told
    bool software = false;  ///< a software rasterizer: listed after the hardware adapters, not counted
    std::optional<std::string> wddmVersion;  ///< Windows: its driver's WDDM version, "2.7"
};

/// One connected monitor.
struct Monitor
{
    std::string connector;                ///< the output it hangs on, e.g. "HDMI-A-1"
    std::optional<unsigned int> adapter;  ///< index into DisplayInfo::adapters
    std::optional<unsigned int> width;    ///< preferred (native) mode, pixels
    std::optional<unsigned int> height;
};

/// The display adapters and the monitors connected to them, in the system's order.
struct DisplayInfo
{
    std::vector<DisplayAdapter> adapters;
    std::vector<Monitor> monitors;
    /// False when the system could not be asked at all: then not even the counts are known.
    bool listed = true;
    MissingReasons missing;  ///< why a field stayed empty, by result key ("gpu0.memory.mib")
};

/// Measures this machine's display adapters and monitors.
DisplayInfo MeasureDisplays();
}  // namespace SystemTests
