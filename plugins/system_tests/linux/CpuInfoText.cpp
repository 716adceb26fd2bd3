/*
 * Turns the text of /proc/cpuinfo into a CpuInfoText and translates its codes and flag names into
 * readable ones. ParseCpuInfo walks the lines once, gathering the ids of one processor block and
 * storing them when the block ends; machine-wide values keep their first usable occurrence, except
 * the clock, which keeps the highest. The other functions work on the parsed values:
 * CanonicalFeatures renames flags, and ArmCpuName builds on ArmVendorName. No file is read here.
 */
#include "CpuInfoText.h"

#include "common/linux/TextFiles.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

namespace SystemTests::Linux
{
using PluginCommon::Linux::ForEachLine;
using PluginCommon::Linux::ForEachWord;
using PluginCommon::Linux::ParseNumber;
using PluginCommon::Linux::TrimView;

namespace
{
// A value wider than 32 bits is refused, not cut down, since a truncated code could match another
// vendor or processor.
std::optional<unsigned int> ParseCode(const std::string& text)
{
    const std::optional<std::uint64_t> value = ParseNumber(text, 0);
    if (!value || *value > 0xffffffffu)
        return std::nullopt;
    return static_cast<unsigned int>(*value);
}

std::set<std::string> SplitWords(std::string_view text)
{
    std::set<std::string> words;
    ForEachWord(text, [&](std::string_view word) { words.emplace(word); });
    return words;
}
}  // namespace

CpuInfoText ParseCpuInfo(const std::string& text)
{
    CpuInfoText info;
    std::string packageId;  // of the block being read
    std::string coreId;
    std::optional<unsigned int> processor;
    // Stores the block just read. It waits for the block's end because the ids come on separate
    // lines: processor 5 with "physical id" 0 and "core id" 2 gives the core "0/2" and placeOf[5]
    // = {"0", "0/2"}. Threads of one core yield the same pair, which the set keeps once.
    const auto endBlock = [&]() {
        if (!packageId.empty())
            info.packageIds.insert(packageId);
        // A block without a "core id" still counts its package above, but names no core.
        if (!packageId.empty() && !coreId.empty())
        {
            info.cores.insert(packageId + "/" + coreId);
            if (processor)
                info.placeOf[*processor] = {packageId, packageId + "/" + coreId};
        }
        // Cleared so that a block lacking an id cannot inherit the one before it.
        packageId.clear();
        coreId.clear();
        processor.reset();
    };
    // Hundreds of lines on a large machine, most of them of no interest: they are looked at in
    // place, and only the values kept are copied.
    ForEachLine(text, [&](std::string_view line) {
        const std::size_t colon = line.find(':');
        // A blank line ends the block, and several in a row do no harm as the ids are already
        // cleared. Other lines without a colon are skipped.
        if (colon == std::string_view::npos)
        {
            if (TrimView(line).empty())
                endBlock();
            return;
        }
        // Split at the first colon only, so a value may contain colons itself.
        const std::string_view key = TrimView(line.substr(0, colon));
        const std::string_view rawValue = TrimView(line.substr(colon + 1));
        const auto value = [rawValue]() { return std::string(rawValue); };
        if (key == "processor")
        {
            // Counted even when the value is not a number, so processors can exceed the size of
            // processorNumbers.
            ++info.processors;
            if (const std::optional<unsigned int> number = ParseCode(value()))
            {
                info.processorNumbers.push_back(*number);
                processor = number;
            }
        }
        else if (key == "model name" && !rawValue.empty() && !info.modelName)
            info.modelName = value();
        else if (key == "cpu" && !rawValue.empty() && !info.cpuLine)
            info.cpuLine = value();
        else if ((key == "vendor_id" || key == "vendor") && !rawValue.empty() && !info.vendorId)
            info.vendorId = value();
        else if (key == "Hardware" && !rawValue.empty() && !info.hardware)
            info.hardware = value();
        else if (key == "CPU implementer" && !info.implementer)
            info.implementer = ParseCode(value());
        else if (key == "CPU part" && !info.part)
            info.part = ParseCode(value());
        else if (key == "physical id")
            packageId = value();
        else if (key == "core id")
            coreId = value();
        else if (key == "cpu cores" && !info.coresPerPackage)
        {
            if (const std::optional<unsigned int> cores = ParseCode(value()); cores && *cores > 0)
                info.coresPerPackage = cores;
        }
        else if (key == "cpu MHz")
        {
            // The kernel writes a decimal point whatever locale the host runs under.
            double mhz = 0;
            const std::from_chars_result read = std::from_chars(rawValue.data(), rawValue.data() + rawValue.size(), mhz);
            // Text after the number is tolerated. A number out of range leaves mhz at 0, which the
            // test for a positive value then drops.
            if (read.ptr != rawValue.data() && mhz > 0 && (!info.maxMHz || mhz > *info.maxMHz))
                info.maxMHz = mhz;
        }
        else if ((key == "flags" || key == "Features") && !info.flags)
            info.flags = SplitWords(rawValue);
    });
    // The text may end without a blank line; without this call the last processor would lose its
    // place.
    endBlock();
    // Sorted first, because unique only drops repeats that stand next to each other.
    std::sort(info.processorNumbers.begin(), info.processorNumbers.end());
    info.processorNumbers.erase(std::unique(info.processorNumbers.begin(), info.processorNumbers.end()),
                                info.processorNumbers.end());
    return info;
}

std::set<std::string> CanonicalFeatures(std::set<std::string> flags)
{
    // The few renamed flags move their nodes: the hundred or so others stay where they are.
    static const std::pair<const char*, const char*> renamed[] = {
        {"pni", "sse3"}, {"sha_ni", "sha"}, {"asimd", "neon"}, {"fp", "vfp"}};
    for (const auto& [name, canonical] : renamed)
    {
        // A key may be changed only while its node is outside the set. If the canonical name is
        // already there, the insert does nothing and the node is dropped, so the name still
        // appears once.
        if (auto node = flags.extract(name))
        {
            node.value() = canonical;
            flags.insert(std::move(node));
        }
    }
    return flags;
}

std::optional<std::string> ArmVendorName(unsigned int implementer)
{
    static const std::map<unsigned int, const char*> vendors = {
        {0x41, "ARM"},      {0x42, "Broadcom"}, {0x43, "Cavium"},   {0x46, "Fujitsu"},
        {0x48, "HiSilicon"}, {0x4e, "NVIDIA"},  {0x50, "APM"},      {0x51, "Qualcomm"},
        {0x53, "Samsung"},  {0x56, "Marvell"},  {0x61, "Apple"},    {0x69, "Intel"},
        {0x6d, "Microsoft"}, {0xc0, "Ampere"}};
    const auto it = vendors.find(implementer);
    // An unknown code gives nothing instead of a placeholder, which lets ArmCpuName write out the
    // number itself.
    if (it == vendors.end())
        return std::nullopt;
    return std::string(it->second);
}

std::optional<std::string> ArmCpuName(std::optional<unsigned int> implementer, std::optional<unsigned int> part)
{
    // A part number means something only together with its implementer, so without one there is no
    // name and ReadCpu tries its next source.
    if (!implementer)
        return std::nullopt;
    static const std::map<std::pair<unsigned int, unsigned int>, const char*> cores = {
        {{0x41, 0xc07}, "Cortex-A7"},   {{0x41, 0xc09}, "Cortex-A9"},   {{0x41, 0xc0f}, "Cortex-A15"},
        {{0x41, 0xd03}, "Cortex-A53"},  {{0x41, 0xd04}, "Cortex-A35"},  {{0x41, 0xd05}, "Cortex-A55"},
        {{0x41, 0xd07}, "Cortex-A57"},  {{0x41, 0xd08}, "Cortex-A72"},  {{0x41, 0xd09}, "Cortex-A73"},
        {{0x41, 0xd0a}, "Cortex-A75"},  {{0x41, 0xd0b}, "Cortex-A76"},  {{0x41, 0xd0c}, "Neoverse-N1"},
        {{0x41, 0xd0d}, "Cortex-A77"},  {{0x41, 0xd40}, "Neoverse-V1"}, {{0x41, 0xd41}, "Cortex-A78"},
        {{0x41, 0xd44}, "Cortex-X1"},   {{0x41, 0xd46}, "Cortex-A510"}, {{0x41, 0xd47}, "Cortex-A710"},
        {{0x41, 0xd48}, "Cortex-X2"},   {{0x41, 0xd49}, "Neoverse-N2"}, {{0x41, 0xd4f}, "Neoverse-V2"},
        {{0xc0, 0xac3}, "Ampere-1"}};
    char code[32];
    const std::optional<std::string> vendor = ArmVendorName(*implementer);
    if (!vendor)
        std::snprintf(code, sizeof code, "implementer 0x%02x", *implementer);
    // Copied into a string here because the code buffer is written again below for the part
    // number.
    std::string name = vendor ? *vendor : std::string(code);
    if (!part)
        return name;
    // The vendor stays in front of the core's name: 0x41 with 0xd08 gives "ARM Cortex-A72", while
    // 0x41 with a part not in the table, say 0xd99, gives "ARM part 0xd99".
    const auto it = cores.find({*implementer, *part});
    if (it != cores.end())
        return name + " " + it->second;
    std::snprintf(code, sizeof code, " part 0x%03x", *part);
    return name + code;
}
}  // namespace SystemTests::Linux
