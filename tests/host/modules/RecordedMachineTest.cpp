// A test module that stands in for system.tst: the same five tests under the same identities,
// storing a recorded machine (a small laptop) instead of measuring this one, so the shipped
// interpreter judges the same results wherever the suite runs. The adapter's name carries
// markup, as a name read from the system can: the reports must show it as text.
#include "ResultStore.h"
#include "SystemResultKeys.h"
#include "SystemPluginIds.h"
#include "common/TestModule.h"

#include "detectionapi/Export.h"

namespace
{
using namespace SystemTests;

// The Store functions here share one shape: fill a local record with fixed values, then hand it to
// a writer together with the database, so nothing is measured.
void StoreRecordedOs(Detection::IResultDatabase* database)
{
    OsInfo os;
    os.family = "linux";
    os.name = "Ubuntu 22.04.4 LTS";
    os.distributionId = "ubuntu";
    os.distributionVersion = "22.04";
    os.kernelName = "Linux";
    os.kernelRelease = "6.5.0-35-generic";
    os.architecture = "x86_64";
    // These two numbers repeat the start of the kernel release, not of the distribution version:
    // 6.5.0-35-generic gives 6 and 5. Change them together with kernelRelease.
    os.versionMajor = 6;
    os.versionMinor = 5;
    StoreOs(*database, os);
}

void StoreRecordedCpu(Detection::IResultDatabase* database)
{
    CpuInfo cpu;
    cpu.name = "Intel(R) Core(TM) i3-8130U CPU @ 2.20GHz";
    cpu.vendor = "GenuineIntel";
    // Four logical cores on two physical ones in a single package means two threads per core; keep
    // the three numbers consistent with each other.
    cpu.logicalCores = 4;
    cpu.physicalCores = 2;
    cpu.packages = 1;
    cpu.frequencyMHz = 3400;
    // A set, so the order written here does not matter and a repeated name would collapse into
    // one.
    cpu.features = std::set<std::string>{"sse2", "ssse3", "sse4_1", "sse4_2", "popcnt", "avx", "avx2", "fma"};
    StoreCpu(*database, cpu, "x86");
}

void StoreRecordedMemory(Detection::IResultDatabase* database)
{
    MemoryInfo memory;
    memory.totalMiB = 7841;
    memory.availableMiB = 3120;
    memory.swapTotalMiB = 2047;
    memory.swapFreeMiB = 1800;
    StoreMemory(*database, memory);
}

void StoreRecordedStorage(Detection::IResultDatabase* database)
{
    StorageInfo home;
    home.path = "/home/ana";
    home.totalMiB = 237000;
    home.freeMiB = 61000;
    StoreStorage(*database, SystemKeys::StorageHome, home);
    // The copy keeps 237000 and 61000 MiB, so the two entries differ only in key and path. The new
    // path adds an apostrophe, an ampersand and double quotes, characters that markup has to
    // escape.
    StorageInfo working = home;
    working.path = "/home/ana/O'Brien & \"Co\"";
    StoreStorage(*database, SystemKeys::StorageWorking, working);
}

void StoreRecordedDisplays(Detection::IResultDatabase* database)
{
    DisplayAdapter adapter;
    adapter.name = "UHD Graphics 620 <script>alert(1)</script>";
    adapter.vendor = "Intel Corporation";
    adapter.vendorId = "0x8086";
    adapter.deviceId = "0x5917";
    adapter.driver = "i915";
    adapter.bus = "0000:00:02.0";
    adapter.memoryMiB = 1024;
    Monitor panel;
    panel.connector = "eDP-1";
    panel.adapter = 0;
    panel.width = 1920;
    panel.height = 1080;
    DisplayInfo displays;
    displays.adapters = {adapter};
    displays.monitors = {panel};
    StoreDisplays(*database, displays);
}
}  // namespace

extern "C" DETECTIONAPI_PLUGIN_EXPORT PluginManagerAPI::IPluginDLL* GetPluginManagerAPIInterface()
{
    static PluginCommon::TestModule module({{SystemPluginIds::OsTest, "Operating system", 1, StoreRecordedOs},
                                            {SystemPluginIds::CpuTest, "Processor", 1, StoreRecordedCpu},
                                            {SystemPluginIds::MemoryTest, "Memory", 1, StoreRecordedMemory},
                                            {SystemPluginIds::StorageTest, "Storage", 1, StoreRecordedStorage},
                                            {SystemPluginIds::DisplayTest, "Display adapters", 1, StoreRecordedDisplays}});
    return &module;
}
