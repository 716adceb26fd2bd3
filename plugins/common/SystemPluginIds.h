#pragma once

// The identities of the shipped system plug-ins. They must differ from every other plug-in the
// library may load, so they sit in a block of their own.
namespace SystemPluginIds
{
constexpr unsigned int OsTest = 7001;
constexpr unsigned int CpuTest = 7002;
constexpr unsigned int MemoryTest = 7003;
constexpr unsigned int StorageTest = 7004;
constexpr unsigned int DisplayTest = 7005;
// hardware.tst: platform security and graphics APIs
constexpr unsigned int FirmwareTest = 7011;
constexpr unsigned int GraphicsApiTest = 7012;
constexpr unsigned int GraphicsDeviceTest = 7013;
// benchmark.tst: capability scores, measured when asked
constexpr unsigned int CpuScoreTest = 7021;
constexpr unsigned int MemoryBandwidthTest = 7022;
constexpr unsigned int StorageSpeedTest = 7023;
constexpr unsigned int SystemInterpreter = 7101;
}  // namespace SystemPluginIds
