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
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return false;
    char* end = nullptr;
    value = std::strtoull(text.c_str(), &end, 10);
    return *end == '\0';
}

bool Number32(const std::string& text, std::uint32_t& value)
{
    std::uint64_t wide = 0;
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
    return lines + probe + ".end\n";
}

// One probe's answer as it is read: its devices, then whether and how it was closed.
template <class Device>
struct Reading
{
    std::vector<Device> devices;
    bool ended = false;
    std::string error;
    bool failed = false;

    Measured<std::vector<Device>> Result(const std::string& unfinished) const
    {
        if (failed)
            return Measured<std::vector<Device>>::Unknown(error);
        if (!ended)
            return Measured<std::vector<Device>>::Unknown(unfinished);
        return Measured<std::vector<Device>>::Known(devices);
    }

    // A closing line of probe; false when the line is not one.
    bool Closing(const std::string& probe, const std::vector<std::string>& fields)
    {
        if (fields[0] == probe + ".end")
            ended = true;
        else if (fields[0] == probe + ".error")
        {
            failed = true;
            error = fields.size() > 1 ? Field(fields[1]) : "failed";
        }
        else
            return false;
        return true;
    }
};
}  // namespace

std::string FormatNvml(const Measured<std::vector<NvmlDevice>>& answer)
{
    std::ostringstream lines;
    for (const NvmlDevice& device : answer.value.value_or(std::vector<NvmlDevice>{}))
        lines << NvmlProbe << '\t' << Field(device.bus) << '\t' << device.totalBytes << '\n';
    return Close(NvmlProbe, answer, lines.str());
}

std::string FormatVulkan(const Measured<std::vector<VulkanDevice>>& answer)
{
    std::ostringstream lines;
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
    Reading<NvmlDevice> nvml;
    Reading<VulkanDevice> vulkan;
    Reading<Direct3DAdapter> direct3d;
    std::optional<Measured<std::uint32_t>> instance;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
    {
        // A line cut off by the deadline has no line end: it is not taken.
        if (lines.eof())
            break;
        // A Windows program's standard output, in text mode, ends its lines with CR LF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::vector<std::string> fields = Split(line);
        if (nvml.Closing(NvmlProbe, fields) || vulkan.Closing(VulkanProbe, fields) ||
            direct3d.Closing(Direct3DProbe, fields))
            continue;
        if (fields[0] == VulkanInstanceLine && fields.size() == 2)
        {
            std::uint32_t version = 0;
            if (Number32(fields[1], version))
                instance = Measured<std::uint32_t>::Known(version);
        }
        else if (fields[0] == std::string(VulkanInstanceLine) + ".error")
            instance = Measured<std::uint32_t>::Unknown(fields.size() > 1 ? Field(fields[1]) : "failed");
        else if (fields[0] == NvmlProbe && fields.size() == 3)
        {
            NvmlDevice device;
            device.bus = Field(fields[1]);
            if (Number(fields[2], device.totalBytes))
                nvml.devices.push_back(device);
        }
        else if (fields[0] == VulkanProbe && fields.size() == 8)
        {
            VulkanDevice device;
            device.type = Field(fields[3]);
            device.name = Field(fields[7]);
            if (Number32(fields[1], device.vendorId) && Number32(fields[2], device.deviceId) &&
                Number32(fields[4], device.apiVersion) && Number32(fields[5], device.driverVersion) &&
                Number(fields[6], device.localHeapBytes))
                vulkan.devices.push_back(device);
        }
        else if (fields[0] == Direct3DProbe && fields.size() == 4)
        {
            Direct3DAdapter adapter;
            adapter.level = Field(fields[3]);
            if (Number32(fields[1], adapter.vendorId) && Number32(fields[2], adapter.deviceId))
                direct3d.devices.push_back(adapter);
        }
    }
    ProbeAnswers answers;
    answers.nvml = nvml.Result(unfinished);
    answers.vulkan = vulkan.Result(unfinished);
    answers.vulkanInstance = instance.value_or(Measured<std::uint32_t>::Unknown(unfinished));
    answers.direct3d = direct3d.Result(unfinished);
    return answers;
}
}  // namespace HardwareTests
