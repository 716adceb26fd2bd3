#include "ProbeAnswers.h"

#include <cstdlib>
#include <optional>
#include <sstream>

namespace HardwareTests
{
namespace
{
constexpr char VulkanInstanceLine[] = "vulkan.instance";

// A field may hold no tab or line end: the protocol splits on them. Read fields pass through it
// too, so a stray carriage return reads as the blank it is written as.
std::string Field(const std::string& text)
{
    std::string clean = text;
    for (char& c : clean)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return clean;
}

// Cuts at each tab and keeps empty fields, so the count shows a line's shape: "a", tab, tab, "b"
// gives three. An empty line gives one empty field, which is why fields[0] may be read without a
// check.
std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

// Decimal, as the program writes them: a leading zero is no octal prefix here.
bool Number(const std::string& text, std::uint64_t& value)
{
    // strtoull would accept a sign and turn "-1" into a huge number; it would also read an empty
    // text as 0.
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return false;
    char* end = nullptr;
    value = std::strtoull(text.c_str(), &end, 10);
    // Digits must reach the end of the text: "010" is 10, while "12x" is refused.
    return *end == '\0';
}

bool Number32(const std::string& text, std::uint32_t& value)
{
    std::uint64_t wide = 0;
    // Refuses what does not fit instead of cutting it: 4294967296 is no 32-bit number, 4294967295
    // is.
    if (!Number(text, wide) || wide > 0xffffffffu)
        return false;
    value = static_cast<std::uint32_t>(wide);
    return true;
}

template <class Device>
std::string Close(const char* probe, const Measured<std::vector<Device>>& answer, std::string lines)
{
    if (!answer.value)
        return std::string(probe) + ".error\t" + Field(answer.why) + "\n";
    return lines + probe + ".end\t" + std::to_string(answer.value->size()) + "\n";
}

// A line as a reason may quote it: short, and without the bytes a report could not show.
std::string Quoted(const std::string& line)
{
    std::string quoted;
    for (const char c : line.substr(0, 60))
        quoted += c == '\t' ? ' ' : static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    return "\"" + quoted + (line.size() > 60 ? "...\"" : "\"");
}

// One probe's answer as it is read: its devices, then whether and how it was closed, or what in
// it broke the protocol (the first fault is the one told).
template <class Device>
struct Reading
{
    std::string probe;
    std::vector<Device> devices;
    bool ended = false;
    std::string error;
    bool failed = false;
    std::string broken;

    explicit Reading(const char* name) : probe(name) {}

    bool Closed() const { return ended || failed; }

    void Break(const std::string& why)
    {
        if (broken.empty())
            broken = "the graphics probe's " + probe + " answer " + why;
    }

    Measured<std::vector<Device>> Result(const std::string& unfinished) const
    {
        if (!broken.empty())
            return Measured<std::vector<Device>>::Unknown(broken);
        if (failed)
            return Measured<std::vector<Device>>::Unknown(error);
        if (!ended)
            return Measured<std::vector<Device>>::Unknown(unfinished);
        return Measured<std::vector<Device>>::Known(devices);
    }

    // A line of this probe: a device (parsed by device, false when malformed) or a closing line.
    // False when the line is not this probe's.
    template <class ParseDevice>
    bool Take(const std::vector<std::string>& fields, const std::string& line, ParseDevice device)
    {
        if (fields[0] == probe)
        {
            Device parsed;
            if (Closed())
                Break("goes on after its end: " + Quoted(line));
            else if (!device(fields, parsed))
                Break("holds a malformed line: " + Quoted(line));
            else if (devices.size() == MaxProbeDevices)
                Break("lists more than " + std::to_string(MaxProbeDevices) + " devices");
            else
                devices.push_back(parsed);
        }
        else if (fields[0] == probe + ".end")
        {
            std::uint64_t count = 0;
            if (Closed())
                Break("is closed twice");
            else if (fields.size() != 2 || !Number(fields[1], count))
                Break("ends without its count: " + Quoted(line));
            else if (count != devices.size())
                Break("counts " + std::to_string(count) + " devices but lists " + std::to_string(devices.size()));
            ended = true;
        }
        else if (fields[0] == probe + ".error")
        {
            if (Closed())
                Break("is closed twice");
            failed = true;
            error = fields.size() > 1 ? Field(fields[1]) : "failed";
        }
        else
            return false;
        return true;
    }
};

bool ParseNvml(const std::vector<std::string>& fields, NvmlDevice& device)
{
    if (fields.size() != 3)
        return false;
    device.bus = Field(fields[1]);
    return Number(fields[2], device.totalBytes);
}

bool ParseVulkan(const std::vector<std::string>& fields, VulkanDevice& device)
{
    if (fields.size() != 8)
        return false;
    device.type = Field(fields[3]);
    device.name = Field(fields[7]);
    return Number32(fields[1], device.vendorId) && Number32(fields[2], device.deviceId) &&
           Number32(fields[4], device.apiVersion) && Number32(fields[5], device.driverVersion) &&
           Number(fields[6], device.localHeapBytes);
}

bool ParseDirect3D(const std::vector<std::string>& fields, Direct3DAdapter& adapter)
{
    if (fields.size() != 4)
        return false;
    adapter.level = Field(fields[3]);
    return Number32(fields[1], adapter.vendorId) && Number32(fields[2], adapter.deviceId);
}
}  // namespace

std::string FormatNvml(const Measured<std::vector<NvmlDevice>>& answer)
{
    std::ostringstream lines;
    // value_or turns an unknown answer into an empty list, so the loop writes nothing and Close
    // adds the error.
    for (const NvmlDevice& device : answer.value.value_or(std::vector<NvmlDevice>{}))
        lines << NvmlProbe << '\t' << Field(device.bus) << '\t' << device.totalBytes << '\n';
    return Close(NvmlProbe, answer, lines.str());
}

std::string FormatVulkan(const Measured<std::vector<VulkanDevice>>& answer)
{
    std::ostringstream lines;
    // Seven values after the probe name make the eight fields the parser insists on; the type
    // lands in fields[3] and the name in fields[7].
    for (const VulkanDevice& device : answer.value.value_or(std::vector<VulkanDevice>{}))
        lines << VulkanProbe << '\t' << device.vendorId << '\t' << device.deviceId << '\t' << Field(device.type) << '\t'
              << device.apiVersion << '\t' << device.driverVersion << '\t' << device.localHeapBytes << '\t'
              << Field(device.name) << '\n';
    return Close(VulkanProbe, answer, lines.str());
}

std::string FormatVulkanInstance(const Measured<std::uint32_t>& answer)
{
    if (!answer.value)
        return std::string(VulkanInstanceLine) + ".error\t" + Field(answer.why) + "\n";
    return std::string(VulkanInstanceLine) + "\t" + std::to_string(*answer.value) + "\n";
}

std::string FormatDirect3D(const Measured<std::vector<Direct3DAdapter>>& answer)
{
    std::ostringstream lines;
    for (const Direct3DAdapter& adapter : answer.value.value_or(std::vector<Direct3DAdapter>{}))
        lines << Direct3DProbe << '\t' << adapter.vendorId << '\t' << adapter.deviceId << '\t' << Field(adapter.level)
              << '\n';
    return Close(Direct3DProbe, answer, lines.str());
}

ProbeAnswers ParseProbeAnswers(const std::string& output, const std::string& unfinished)
{
    Reading<NvmlDevice> nvml(NvmlProbe);
    Reading<VulkanDevice> vulkan(VulkanProbe);
    Reading<Direct3DAdapter> direct3d(Direct3DProbe);
    std::optional<Measured<std::uint32_t>> instance;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t end = output.find('\n', start);
        // A line cut off by the deadline has no line end: it is not taken.
        if (end == std::string::npos)
            break;
        std::string line = output.substr(start, end - start);
        start = end + 1;
        // A Windows program's standard output, in text mode, ends its lines with CR LF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::vector<std::string> fields = Split(line);
        if (nvml.Take(fields, line, ParseNvml) || vulkan.Take(fields, line, ParseVulkan) ||
            direct3d.Take(fields, line, ParseDirect3D))
            continue;
        if (fields[0] == VulkanInstanceLine)
        {
            std::uint32_t version = 0;
            if (fields.size() == 2 && Number32(fields[1], version))
                instance = Measured<std::uint32_t>::Known(version);
            else
                instance = Measured<std::uint32_t>::Unknown("the graphics probe's instance version line is malformed: " +
                                                            Quoted(line));
            continue;
        }
        if (fields[0] == std::string(VulkanInstanceLine) + ".error")
        {
            instance = Measured<std::uint32_t>::Unknown(fields.size() > 1 ? Field(fields[1]) : "failed");
            continue;
        }
        // Not the protocol's: it can only have come from the probe running then, whose answer
        // is no longer to be trusted. The probes already closed keep theirs.
        const std::string why = "is broken by a line the protocol does not know: " + Quoted(line);
        if (!nvml.Closed())
            nvml.Break(why);
        if (!vulkan.Closed())
            vulkan.Break(why);
        if (!direct3d.Closed())
            direct3d.Break(why);
    }
    ProbeAnswers answers;
    answers.nvml = nvml.Result(unfinished);
    answers.vulkan = vulkan.Result(unfinished);
    answers.vulkanInstance = instance.value_or(Measured<std::uint32_t>::Unknown(unfinished));
    answers.direct3d = direct3d.Result(unfinished);
    return answers;
}
}  // namespace HardwareTests
