// Virtual machines and hardware virtualization as Windows tells them: the processor's
// identification, the firmware's SMBIOS tables and the system's processor feature list.
#include "../Hypervisor.h"
#include "../Smbios.h"
#include "../VirtualInfo.h"

#include "SystemResultKeys.h"

#include <windows.h>

#include <vector>

namespace SystemTests
{
namespace
{
// The firmware table provider of the raw SMBIOS data, 'RSMB' as the system spells it.
constexpr DWORD RawSmbios = ('R' << 24) | ('S' << 16) | ('M' << 8) | 'B';

std::optional<SmbiosNames> ReadSmbios(std::string& why)
{
    const UINT size = GetSystemFirmwareTable(RawSmbios, 0, nullptr, 0);
    if (size == 0)
    {
        why = "GetSystemFirmwareTable('RSMB') failed, error " + std::to_string(GetLastError());
        return std::nullopt;
    }
    std::vector<unsigned char> table(size);
    const UINT got = GetSystemFirmwareTable(RawSmbios, 0, table.data(), size);
    if (got == 0 || got > size)
    {
        why = "GetSystemFirmwareTable('RSMB') failed, error " + std::to_string(GetLastError());
        return std::nullopt;
    }
    const std::optional<SmbiosNames> names = ParseSmbios(table.data(), got);
    if (!names)
        why = "GetSystemFirmwareTable('RSMB'): the table is shorter than it says";
    return names;
}

// Wine fills the system's processor feature list with the features it knows, and the firmware's
// virtualization setting is none of them: its "no" is no answer.
bool UnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}
}  // namespace

VirtualInfo MeasureVirtualMachine()
{
    VirtualInfo info;
    const std::optional<ProcessorIdentification> identification = IdentifyProcessor();
    info.missing.Set(SystemKeys::SystemContainer, "containers are not told on Windows");
    if (identification && identification->hypervisorPresent)
    {
        info.machine = MachineFromIdentification(*identification);
        return info;
    }
    std::string why;
    if (const std::optional<SmbiosNames> names = ReadSmbios(why))
    {
        info.machine = MachineFromDmi(names->systemVendor, names->productName, names->firmwareVendor);
        if (!info.machine)
            info.machine = "none";
        return info;
    }
    if (identification)
        info.machine = "none";  // no hypervisor says it is there, and no firmware table says otherwise
    else
        info.missing.Set(SystemKeys::SystemVirtualMachine, why);
    return info;
}

VirtualizationInfo MeasureVirtualization()
{
    VirtualizationInfo info;
    const std::optional<ProcessorIdentification> identification = IdentifyProcessor();
    // The host of Hyper-V (also under WSL2 or virtualization-based security) runs above the
    // hypervisor, which hides VMX from it and keeps the virtualization to itself.
    const bool root = identification && identification->hypervisorPresent && identification->rootPartition;
    if (identification)
        info.supported = identification->vmx || identification->svm || root;
    else
        info.missing.Set(SystemKeys::CpuVirtualizationSupported, "the processor's identification is x86 only");
    if (root || IsProcessorFeaturePresent(PF_VIRT_FIRMWARE_ENABLED))
        info.usable = true;
    else if (UnderWine())
        info.missing.Set(SystemKeys::CpuVirtualizationUsable,
                         "IsProcessorFeaturePresent(PF_VIRT_FIRMWARE_ENABLED) answers no under Wine, which does not tell it");
    else
        info.usable = false;
    return info;
}
}  // namespace SystemTests
