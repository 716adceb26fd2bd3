// The measurements of a system this module does not know: every group says so, and nothing is
// guessed. The working directory is still measured by the portable code.
#include "../CpuInfo.h"
#include "../DisplayInfo.h"
#include "../MemoryInfo.h"
#include "../OsInfo.h"
#include "../StorageInfo.h"
#include "../VirtualInfo.h"

#include "UnknownReason.h"

namespace SystemTests
{
namespace
{
template <class Info>
Info NotSupported()
{
    Info info;
    info.missing.all = SystemKeys::NotSupportedReason;
    return info;
}
}  // namespace

OsInfo MeasureOs()
{
    return NotSupported<OsInfo>();
}

CpuInfo MeasureCpu()
{
    return NotSupported<CpuInfo>();
}

MemoryInfo MeasureMemory()
{
    return NotSupported<MemoryInfo>();
}

DisplayInfo MeasureDisplays()
{
    DisplayInfo info = NotSupported<DisplayInfo>();
    info.listed = false;
    return info;
}

VirtualInfo MeasureVirtualMachine()
{
    return NotSupported<VirtualInfo>();
}

VirtualizationInfo MeasureVirtualization()
{
    return NotSupported<VirtualizationInfo>();
}

DiskSurvey::DiskSurvey() = default;

DiskSurvey::~DiskSurvey() = default;

std::optional<std::string> StorageKind(const std::string&, std::string* whyMissing)
{
    if (whyMissing != nullptr)
        *whyMissing = SystemKeys::NotSupportedReason;
    return std::nullopt;
}

std::optional<std::string> SystemPartitionStyle(std::string* whyMissing)
{
    if (whyMissing != nullptr)
        *whyMissing = SystemKeys::NotSupportedReason;
    return std::nullopt;
}

std::optional<std::string> HomeDirectory(std::string* whyMissing)
{
    if (whyMissing != nullptr)
        *whyMissing = SystemKeys::NotSupportedReason;
    return std::nullopt;
}
}  // namespace SystemTests
