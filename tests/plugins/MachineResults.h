/*
 * Supplies a made-up machine for the interpreter to judge and the helpers to examine what it says.
 * A test takes the map by value, adjusts it and hands it to Load, which writes the pairs into a
 * result database. After the interpretation has run on that database, FindRecord and Tags look
 * through the records it produced. Both work on borrowed pointers and delete nothing, so the
 * records must outlive their use.
 */
#pragma once

#include "detectionapi/interpretation/Information.h"
#include "detectionapi/resultdatabase/IResultDatabase.h"

#include <map>
#include <string>
#include <vector>

// A machine as system.tst stores it: key to value text. Tests change or erase the entries they
// are about and load the rest into a database.
using MachineResults = std::map<std::string, std::string>;

// A well-equipped x86 Linux desktop.
inline MachineResults DesktopResults()
{
    // Some entries depend on each other: the cpu.feature flags are repeated in the cpu.features
    // line, and monitor0.gpu refers to gpu0 by its number. A test that changes one side should
    // change the other to keep the machine consistent.
    return {
        {"os.family", "linux"},
        {"os.name", "Debian GNU/Linux 12 (bookworm)"},
        {"os.version.major", "6"},
        {"os.version.minor", "1"},
        {"os.kernel.name", "Linux"},
        {"os.kernel.release", "6.1.0-18-amd64"},
        {"os.architecture", "x86_64"},
        {"cpu.name", "AMD Ryzen 7 5800X"},
        {"cpu.vendor", "AuthenticAMD"},
        {"cpu.architecture", "x86"},
        {"cpu.cores.logical", "16"},
        {"cpu.cores.physical", "8"},
        {"cpu.packages", "1"},
        {"cpu.frequency.mhz", "4850"},
        {"cpu.feature.sse2", "true"},
        {"cpu.feature.ssse3", "true"},
        {"cpu.feature.sse4_1", "true"},
        {"cpu.feature.sse4_2", "true"},
        {"cpu.feature.popcnt", "true"},
        {"cpu.feature.avx", "true"},
        {"cpu.feature.avx2", "true"},
        {"cpu.feature.fma", "true"},
        {"cpu.features", "sse2 ssse3 sse4_1 sse4_2 popcnt avx fma avx2"},
        {"memory.physical.total.mib", "31998"},
        {"memory.physical.available.mib", "20000"},
        {"memory.swap.total.mib", "2047"},
        {"memory.swap.free.mib", "2000"},
        {"storage.home.path", "/home/user"},
        {"storage.home.total.mib", "900000"},
        {"storage.home.free.mib", "400000"},
        {"storage.working.path", "/tmp/work"},
        {"storage.working.total.mib", "100000"},
        {"storage.working.free.mib", "1000"},
        {"gpu.count", "1"},
        {"gpu0.name", "Navi 21 [Radeon RX 6800]"},
        {"gpu0.vendor", "AMD"},
        {"gpu0.vendor.id", "0x1002"},
        {"gpu0.driver", "amdgpu"},
        {"gpu0.memory.mib", "16368"},
        {"monitor.count", "1"},
        {"monitor0.connector", "DP-1"},
        {"monitor0.gpu", "0"},
        {"monitor0.width", "2560"},
        {"monitor0.height", "1440"},
        {"vulkan.version", "1.3.250"},
        {"firmware.type", "uefi"},
        {"firmware.secureboot", "true"},
        {"tpm.present", "true"},
        {"tpm.version", "2.0"},
        // a reason beside the keys, which interpreters leave alone
        {"unknown.os.distribution.version", "/etc/os-release: no VERSION_ID"},
    };
}

inline void Load(Detection::IResultDatabase& database, const MachineResults& results)
{
    // The first argument is the format of the key, filled from the last one; the value stands
    // between them.
    for (const auto& [key, value] : results)
        database.SetString("%s", value.c_str(), key.c_str());
}

// The latest record with the tag, or null.
inline Information* FindRecord(const std::vector<Information*>& records, const std::string& tag)
{
    // Searching from the end makes the last record win when a tag occurs more than once.
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        if ((*it)->GetTagName() == tag)
            return *it;
    return nullptr;
}

// Order and repeats are kept, so comparing with an expected list also catches extra, missing or
// misplaced records.
inline std::vector<std::string> Tags(const std::vector<Information*>& records)
{
    std::vector<std::string> tags;
    for (Information* record : records)
        tags.push_back(record->GetTagName());
    return tags;
}
