#include "../DisplayInfo.h"

#include <windows.h>

#include <cstdio>
#include <map>

namespace SystemTests
{
namespace
{
// The number after marker ("VEN_" or "DEV_") in a device id such as
// "PCI\VEN_10DE&DEV_1C82&SUBSYS_...", as "0x10de".
std::optional<std::string> BusId(const std::string& deviceId, const char* marker)
{
    const std::size_t at = deviceId.find(marker);
    if (at == std::string::npos)
        return std::nullopt;
    unsigned int id = 0;
    if (std::sscanf(deviceId.c_str() + at + 4, "%4x", &id) != 1)
        return std::nullopt;
    char text[16];
    std::snprintf(text, sizeof text, "0x%04x", id);
    return std::string(text);
}

DISPLAY_DEVICEA EmptyDevice()
{
    DISPLAY_DEVICEA device{};
    device.cb = sizeof device;
    return device;
}
}  // namespace

DisplayInfo MeasureDisplays()
{
    DisplayInfo info;
    // The system lists outputs; the outputs of one graphics device share its id and name.
    std::map<std::string, unsigned int> adapterOf;
    DISPLAY_DEVICEA output = EmptyDevice();
    for (DWORD i = 0; EnumDisplayDevicesA(nullptr, i, &output, 0); ++i, output = EmptyDevice())
    {
        if ((output.StateFlags & DISPLAY_DEVICE_MIRRORING_DRIVER) != 0)
            continue;
        const std::string deviceId = output.DeviceID;
        const std::string key = deviceId + '\n' + output.DeviceString;
        auto found = adapterOf.find(key);
        if (found == adapterOf.end())
        {
            DisplayAdapter adapter;
            if (output.DeviceString[0] != '\0')
                adapter.name = std::string(output.DeviceString);
            adapter.vendorId = BusId(deviceId, "VEN_");
            adapter.deviceId = BusId(deviceId, "DEV_");
            found = adapterOf.emplace(key, static_cast<unsigned int>(info.adapters.size())).first;
            info.adapters.push_back(adapter);
        }
        if ((output.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) == 0)
            continue;
        Monitor monitor;
        monitor.connector = output.DeviceName;
        monitor.adapter = found->second;
        // The mode in use: the monitor's own preferred mode would have to be read from its EDID.
        DEVMODEA mode{};
        mode.dmSize = sizeof mode;
        if (EnumDisplaySettingsA(output.DeviceName, ENUM_CURRENT_SETTINGS, &mode) && mode.dmPelsWidth > 0)
        {
            monitor.width = static_cast<unsigned int>(mode.dmPelsWidth);
            monitor.height = static_cast<unsigned int>(mode.dmPelsHeight);
        }
        info.monitors.push_back(monitor);
    }
    return info;
}
}  // namespace SystemTests
