#pragma once

// The result keys the example probe stores and the example judge reads: the contract between the
// two modules. Keys are printf formats; the database folds them to lower case.
namespace ExampleKeys
{
constexpr const char* Cores = "example.cores";          // unsigned 32-bit
constexpr const char* Offset = "example.offset";        // signed 64-bit
constexpr const char* Load = "example.load";            // double
constexpr const char* Label = "example.label";          // text
constexpr const char* Accelerated = "example.accel";    // bool
constexpr const char* Disk = "example.disk%d.mib";      // one unsigned 64-bit value per disk
constexpr const char* DiskCount = "example.disk.count"; // unsigned 32-bit
}  // namespace ExampleKeys
