#include "../DisplayInfo.h"

#include "common/windows/Dxgi.h"

#include <windows.h>

#include <algorithm>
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

std::string HexId(std::uint32_t id)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%04x", static_cast<unsigned int>(id & 0xffffu));
    return text;
}

constexpr std::uint64_t MiB = 1024 * 1024;

// The adapters of DXGI, hardware ones first; the outputs' names map the monitors to them.
// Nothing when DXGI does not answer (no display, before Windows 7).
bool ListFromDxgi(DisplayInfo& info, std::map<std::string, unsigned int>& adapterOfOutput)
{
    auto listed = PluginCommon::Windows::ListDxgiAdapters();
    if (!listed.value || listed.value->empty())
        return false;
    std::stable_partition(listed.value->begin(), listed.value->end(),
                          [](const PluginCommon::Windows::DxgiAdapter& a) { return !a.software; });
    for (const PluginCommon::Windows::DxgiAdapter& found : *listed.value)
    {
        DisplayAdapter adapter;
        if (!found.description.empty())
            adapter.name = found.description;
        adapter.vendorId = HexId(found.vendorId);
        adapter.deviceId = HexId(found.deviceId);
        adapter.memoryMiB = found.dedicatedBytes / MiB;
        adapter.sharedMemoryMiB = found.sharedBytes / MiB;
        adapter.software = found.software;
        if (!found.wddm.empty())
            adapter.wddmVersion = found.wddm;
        for (const std::string& output : found.outputs)
            adapterOfOutput.emplace(output, static_cast<unsigned int>(info.adapters.size()));
        info.adapters.push_back(adapter);
    }
    return true;
}
}  // namespace

DisplayInfo MeasureDisplays()
{
    DisplayInfo info;
    std::map<std::string, unsigned int> adapterOfOutput;
    const bool fromDxgi = ListFromDxgi(info, adapterOfOutput);
    // The system lists outputs; the outputs of one graphics device share its id and name.
    std::map<std::string, unsigned int> adapterOf;
    DISPLAY_DEVICEA output = EmptyDevice();
    for (DWORD i = 0; EnumDisplayDevicesA(nullptr, i, &output, 0); ++i, output = EmptyDevice())
    {
        if ((output.StateFlags & DISPLAY_DEVICE_MIRRORING_DRIVER) != 0)
            continue;
        const std::string deviceId = output.DeviceID;
        const std::string key = deviceId + '\n' + output.DeviceString;
        std::optional<unsigned int> adapterIndex;
        if (fromDxgi)
        {
            // DXGI's adapters stand; Wine's display devices, say, all call themselves "Wine
            // Adapter" with ids 0000:0000, so only the output's name tells the adapter.
            const auto named = adapterOfOutput.find(output.DeviceName);
            if (named != adapterOfOutput.end())
                adapterIndex = named->second;
        }
        else if (auto found = adapterOf.find(key); found != adapterOf.end())
            adapterIndex = found->second;
        else
        {
            DisplayAdapter adapter;
            if (output.DeviceString[0] != '\0')
                adapter.name = std::string(output.DeviceString);
            adapter.vendorId = BusId(deviceId, "VEN_");
            adapter.deviceId = BusId(deviceId, "DEV_");
            adapterIndex = static_cast<unsigned int>(info.adapters.size());
            adapterOf.emplace(key, *adapterIndex);
            info.adapters.push_back(adapter);
        }
        if ((output.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) == 0)
            continue;
        Monitor monitor;
        monitor.connector = output.DeviceName;
        monitor.adapter = adapterIndex;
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
