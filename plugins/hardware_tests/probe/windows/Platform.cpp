/*
 * Names the management library for Windows and finds the highest Direct3D feature level of each
 * hardware adapter. ProbeDirect3D looks up the Direct3D 12 and 11 creation functions, then tries
 * both on every non-software adapter that the DXGI listing hands to its callback. Both level
 * functions return 0 for "none", which lets the results be compared as plain numbers and LevelText
 * turn 0 into an empty text.
 */
#include "../Probes.h"

#include "common/SharedLibrary.h"
#include "common/windows/Dxgi.h"

#include <windows.h>

#include <cstdio>

namespace HardwareTests::Probe
{
using PluginCommon::SharedLibrary;

namespace
{
// From the Direct3D documentation; only what is used here.
constexpr GUID Device12Id = {0x189819f1, 0x1db6, 0x4b57, {0xbe, 0x54, 0x18, 0x21, 0x33, 0x9b, 0x85, 0xf7}};
using CreateDevice12Function = HRESULT(WINAPI*)(void* adapter, int minimumLevel, const GUID& id, void** device);
using CreateDevice11Function = HRESULT(WINAPI*)(void* adapter, int driverType, HMODULE software, UINT flags,
                                                const int* levels, UINT count, UINT sdkVersion, void** device,
                                                int* level, void** context);
constexpr int DriverTypeUnknown = 0;  // the type to give with an explicit adapter
constexpr UINT Sdk11Version = 7;
// Highest first, because Level12 returns the first level that is accepted.
constexpr int Levels12[] = {0xc200, 0xc100, 0xc000, 0xb100, 0xb000};
// 11_1 has to stay the first entry: the second attempt in Level11 skips exactly one element. The
// counts 7 and 6 passed there follow this array's length.
constexpr int Levels11[] = {0xb100, 0xb000, 0xa100, 0xa000, 0x9300, 0x9200, 0x9100};

// The highest level D3D12 accepts the adapter at: asked with decreasing minimum levels and no
// device pointer, so that no device is made.
int Level12(CreateDevice12Function create, void* adapter)
{
    if (create == nullptr)
        return 0;
    // With a null device pointer a supported level is reported as S_FALSE, which SUCCEEDED
    // accepts; a comparison with S_OK would miss it.
    for (const int level : Levels12)
        if (SUCCEEDED(create(adapter, level, Device12Id, nullptr)))
            return level;
    return 0;
}

// Unlike Level12, one call is enough: the runtime walks the list itself and stores the level it
// chose in level.
int Level11(CreateDevice11Function create, void* adapter)
{
    if (create == nullptr)
        return 0;
    int level = 0;
    if (SUCCEEDED(create(adapter, DriverTypeUnknown, nullptr, 0, Levels11, 7, Sdk11Version, nullptr, &level, nullptr)))
        return level;
    // A Direct3D 11.0 runtime refuses the whole list when it holds 11_1.
    if (SUCCEEDED(create(adapter, DriverTypeUnknown, nullptr, 0, Levels11 + 1, 6, Sdk11Version, nullptr, &level, nullptr)))
        return level;
    return 0;
}

// The major number sits in bits 12 to 15 and the minor in bits 8 to 11: 0xc100 gives 12 and 1, so
// "12_1".
std::string LevelText(int level)
{
    if (level == 0)
        return std::string();
    char text[16];
    std::snprintf(text, sizeof text, "%d_%d", (level >> 12) & 0xf, (level >> 8) & 0xf);
    return text;
}
}  // namespace

const char* NvmlLibraryName()
{
    return "nvml.dll";
}

Measured<std::vector<Direct3DAdapter>> ProbeDirect3D()
{
    const SharedLibrary d3d12("d3d12.dll");
    const SharedLibrary d3d11("d3d11.dll");
    const auto create12 = d3d12.FindFunction<CreateDevice12Function>("D3D12CreateDevice");
    const auto create11 = d3d11.FindFunction<CreateDevice11Function>("D3D11CreateDevice");
    // One of the two is enough, since the level functions return 0 for a null creation function.
    if (create12 == nullptr && create11 == nullptr)
        return Measured<std::vector<Direct3DAdapter>>::Unknown("neither d3d12.dll nor d3d11.dll offers a device");
    std::vector<Direct3DAdapter> answers;
    using PluginCommon::Windows::DxgiAdapter;
    const auto listed = PluginCommon::Windows::ListDxgiAdapters([&](void* adapter, const DxgiAdapter& desc) {
        if (desc.software)
            return;
        const int level12 = Level12(create12, adapter);
        const int level11 = Level11(create11, adapter);
        Direct3DAdapter answer;
        answer.vendorId = desc.vendorId;
        answer.deviceId = desc.deviceId;
        // Level values grow with the feature level, so the larger number is the better one: 0xc000
        // from Direct3D 12 wins over 0xb100 from 11. An adapter refused by both stays in the list
        // with an empty level.
        answer.level = LevelText(level12 > level11 ? level12 : level11);
        answers.push_back(answer);
    });
    if (!listed.value)
        return Measured<std::vector<Direct3DAdapter>>::Unknown(listed.why);
    return Measured<std::vector<Direct3DAdapter>>::Known(answers);
}
}  // namespace HardwareTests::Probe
