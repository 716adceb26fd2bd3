/*
 * Lists the graphics adapters and connected monitors found in sys/class/drm below a root
 * directory. ReadDisplays lists that directory once and goes over the names twice: first the
 * cards, in order of their numbers, then the connectors, which find their adapter through a map
 * from card name to index. ReadAdapter puts each adapter together from several sources in order of
 * preference, and what no source gives stays empty instead of failing the whole reading.
 * MeasureDisplays is the same reading at the root that SystemRoot gives.
 */
#include "../DisplayInfo.h"

#include "Assignments.h"
#include "DisplayMode.h"
#include "LinuxReaders.h"
#include "PciIds.h"
#include "common/SystemRoot.h"
#include "common/linux/TextFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <map>

namespace SystemTests
{
namespace Linux
{
using PluginCommon::Linux::LinkTargetName;
using PluginCommon::Linux::ListDirectory;
using PluginCommon::Linux::ParseNumber;
using PluginCommon::Linux::ReadFirstLine;
using PluginCommon::Linux::ReadNumber;
using PluginCommon::Linux::ReadTextFile;
using PluginCommon::Linux::SmallTextLimit;
using PluginCommon::Linux::Trim;

namespace
{
constexpr std::uint64_t MiB = 1024 * 1024;

// The number of a "cardN" entry; nothing for connectors ("card0-HDMI-A-1"), render nodes and
// anything else.
std::optional<unsigned int> CardNumber(const std::string& name)
{
    // At least one character must follow "card", so a bare "card" is refused here and not taken as
    // a card with an empty number.
    if (name.size() < 5 || name.compare(0, 4, "card") != 0)
        return std::nullopt;
    for (std::size_t i = 4; i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i])))
            return std::nullopt;
    const std::optional<std::uint64_t> number = ParseNumber(name.substr(4));
    // The digits are read as 64 bits, so a number too large for unsigned int is refused before the
    // cast could cut it down: "card4294967296" would otherwise become card 0.
    if (!number || *number > 0xffffffffu)
        return std::nullopt;
    return static_cast<unsigned int>(*number);
}

// Keeps the low 16 bits, the width of a PCI id, and pads to four digits: 0x46 becomes "0x0046".
std::string HexId(std::uint64_t id)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%04x", static_cast<unsigned int>(id & 0xffffu));
    return text;
}

// "VVVV:DDDD" of a uevent PCI_ID into the vendor and device ids.
void ParsePciId(const std::string& pciId, std::optional<std::uint64_t>& vendor, std::optional<std::uint64_t>& device)
{
    const std::size_t colon = pciId.find(':');
    // Without a colon both ids keep what the caller had in them; with one, both are assigned anew.
    // "8086:0046" gives 0x8086 and 0x46.
    if (colon == std::string::npos)
        return;
    vendor = ParseNumber(pciId.substr(0, colon), 16);
    device = ParseNumber(pciId.substr(colon + 1), 16);
}

PciNames LookupNames(const std::string& root, std::uint64_t vendor, std::uint64_t device)
{
    // The first database that can be read decides, even when it does not know the ids; the later
    // paths only stand in for one that cannot be read.
    for (const char* path : {"/usr/share/misc/pci.ids", "/usr/share/hwdata/pci.ids", "/usr/share/pci.ids"})
    {
        // Read whole through the bounded reader: a pci.ids that is a device or a FIFO, or that
        // never ends, names nothing.
        if (const std::optional<std::string> text = ReadTextFile(root + path))
        {
            std::istringstream database(*text);
            return LookupPciIds(database, static_cast<unsigned int>(vendor), static_cast<unsigned int>(device));
        }
    }
    return PciNames{};
}

// The proprietary NVIDIA driver names its boards in proc, one "information" file per bus address.
std::optional<std::string> NvidiaModel(const std::string& root, const std::string& bus)
{
    const std::optional<std::string> text = ReadTextFile(root + "/proc/driver/nvidia/gpus/" + bus + "/information", nullptr, SmallTextLimit);
    if (!text)
        return std::nullopt;
    const std::size_t start = text->find("Model:");
    if (start == std::string::npos)
        return std::nullopt;
    const std::size_t end = text->find('\n', start);
    // "Model:" is 6 characters long, so the value begins at start + 6. With start 0 and the
    // newline at 20, the 14 characters from 6 to 19 are trimmed; on a last line without a newline,
    // npos takes the rest of the text.
    const std::string model = Trim(text->substr(start + 6, end == std::string::npos ? std::string::npos : end - start - 6));
    if (model.empty())
        return std::nullopt;
    return model;
}

DisplayAdapter ReadAdapter(const std::string& root, const std::string& cardDirectory)
{
    DisplayAdapter adapter;
    const std::string device = cardDirectory + "/device";
    // A uevent that cannot be read is parsed as empty text: field then finds nothing, and the
    // other files of the device still count.
    const std::map<std::string, std::string> uevent = ParseAssignments(ReadTextFile(device + "/uevent", nullptr, SmallTextLimit).value_or(""));
    const auto field = [&](const char* key) -> std::optional<std::string> {
        const auto it = uevent.find(key);
        // An empty value counts as a missing one, so that it cannot end up as an empty driver, bus
        // or id.
        if (it == uevent.end() || it->second.empty())
            return std::nullopt;
        return it->second;
    };

    adapter.driver = LinkTargetName(device + "/driver");
    if (!adapter.driver)
        adapter.driver = field("DRIVER");
    adapter.bus = field("PCI_SLOT_NAME");

    std::optional<std::uint64_t> vendor = ReadNumber(device + "/vendor", 16);
    std::optional<std::uint64_t> model = ReadNumber(device + "/device", 16);
    // One missing id is enough to ask PCI_ID for both, so that a pair found there comes from a
    // single source.
    if (!vendor || !model)
        if (const std::optional<std::string> pciId = field("PCI_ID"))
            ParsePciId(*pciId, vendor, model);
    if (vendor)
        adapter.vendorId = HexId(*vendor);
    if (model)
        adapter.deviceId = HexId(*model);

    // A device id means something only together with its vendor, so the database is asked only
    // when both are known.
    if (vendor && model)
    {
        const PciNames names = LookupNames(root, *vendor, *model);
        adapter.vendor = names.vendor;
        adapter.name = names.device;
    }
    // Reached without a database, without a device id, or when the database does not know the
    // vendor.
    if (!adapter.vendor && vendor)
        adapter.vendor = KnownVendorName(static_cast<unsigned int>(*vendor));
    // The name the driver itself reports replaces the one from the database, so this has to come
    // after the lookup.
    if (adapter.bus)
        if (const std::optional<std::string> nvidia = NvidiaModel(root, *adapter.bus))
            adapter.name = nvidia;
    // Without a real name, one is made of the vendor and the id, as in "<vendor> device 0x0046";
    // failing that, the driver's name serves. The name stays empty only when the driver is unknown
    // too.
    if (!adapter.name && adapter.vendor && adapter.deviceId)
        adapter.name = *adapter.vendor + " device " + *adapter.deviceId;
    if (!adapter.name)
        adapter.name = adapter.driver;

    // amdgpu reports its dedicated memory, and the system memory it may map (GTT); other drivers
    // keep both to themselves.
    if (const std::optional<std::uint64_t> bytes = ReadNumber(device + "/mem_info_vram_total"); bytes && *bytes > 0)
        adapter.memoryMiB = *bytes / MiB;
    // Zero is treated as not reported and leaves the field empty; other totals are rounded down to
    // whole MiB, so 268435456 bytes give 256.
    if (const std::optional<std::uint64_t> bytes = ReadNumber(device + "/mem_info_gtt_total"); bytes && *bytes > 0)
        adapter.sharedMemoryMiB = *bytes / MiB;
    return adapter;
}

std::optional<Monitor> ReadMonitor(const std::string& connectorDirectory, const std::string& connector)
{
    // A status that cannot be read counts as not connected, so a connector in an unknown state
    // adds no monitor.
    if (ReadFirstLine(connectorDirectory + "/status").value_or("") != "connected")
        return std::nullopt;
    Monitor monitor;
    monitor.connector = connector;
    // The first mode listed is the one the monitor prefers, normally its native resolution.
    if (const std::optional<std::string> first = ReadFirstLine(connectorDirectory + "/modes"))
        if (const std::optional<DisplayMode> mode = ParseDisplayMode(*first))
        {
            monitor.width = mode->width;
            monitor.height = mode->height;
        }
    // A connected monitor is returned even when its mode list is missing or does not parse; width
    // and height then keep their defaults.
    return monitor;
}
}  // namespace

DisplayInfo ReadDisplays(const std::string& root)
{
    DisplayInfo info;
    const std::string drm = root + "/sys/class/drm";
    const std::vector<std::string> names = ListDirectory(drm);

    std::vector<std::pair<unsigned int, std::string>> cards;
    for (const std::string& name : names)
        if (const std::optional<unsigned int> number = CardNumber(name))
            cards.emplace_back(*number, name);
    std::sort(cards.begin(), cards.end());  // card10 after card9, not after card1

    std::map<std::string, unsigned int> adapterOfCard;
    for (const auto& card : cards)
    {
        // The size before push_back is the position the new adapter is about to get, so the map
        // and the vector stay in step.
        adapterOfCard[card.second] = static_cast<unsigned int>(info.adapters.size());
        info.adapters.push_back(ReadAdapter(root, drm + "/" + card.second));
    }

    // Connectors wait until every card is in the map, so the order of the directory listing does
    // not matter.
    for (const std::string& name : names)
    {
        // Only the first dash separates: "card0-HDMI-A-1" is connector "HDMI-A-1" of "card0".
        const std::size_t dash = name.find('-');
        if (dash == std::string::npos)
            continue;
        const auto card = adapterOfCard.find(name.substr(0, dash));
        if (card == adapterOfCard.end())
            continue;
        if (std::optional<Monitor> monitor = ReadMonitor(drm + "/" + name, name.substr(dash + 1)))
        {
            monitor->adapter = card->second;
            info.monitors.push_back(*monitor);
        }
    }
    return info;
}
}  // namespace Linux

DisplayInfo MeasureDisplays()
{
    return Linux::ReadDisplays(PluginCommon::SystemRoot());
}
}  // namespace SystemTests
