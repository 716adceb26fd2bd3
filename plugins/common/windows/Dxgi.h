#pragma once

#include "common/Measured.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The graphics adapters of DXGI (dxgi.dll, loaded at run time). Listing them asks the kernel's
// adapter list and starts no driver, so the display adapter test does it in every run; the probe
// program hands each adapter on to Direct3D.
namespace PluginCommon::Windows
{
struct DxgiAdapter
{
    std::string description;
    std::uint32_t vendorId = 0;
    std::uint32_t deviceId = 0;
    std::uint64_t dedicatedBytes = 0;  ///< DedicatedVideoMemory
    std::uint64_t sharedBytes = 0;     ///< SharedSystemMemory
    bool software = false;             ///< DXGI_ADAPTER_FLAG_SOFTWARE: the basic render driver
    std::vector<std::string> outputs;  ///< the outputs' device names, "\\.\DISPLAY1"
    std::string wddm;                  ///< the driver's WDDM version, "2.7"; empty where not told
};

/// Every adapter, in DXGI's order. each, when given, is called with the adapter's
/// IDXGIAdapter1 interface while it is held, and its description.
Measured<std::vector<DxgiAdapter>> ListDxgiAdapters(const std::function<void(void* adapter, const DxgiAdapter&)>& each = {});
}  // namespace PluginCommon::Windows
