/*
 * Picks one display adapter from the detection results and derives a detail level and a resolution
 * from it. The adapter is settled first, because the name, vendor and monitor lookups use its
 * index. The level follows, lowered where the memory verdict demands it, and the resolution comes
 * last because the final level sets its height limit.
 */
#include "VideoSettings.h"

#include "ResultReader.h"
#include "SystemResultKeys.h"

#include <algorithm>

namespace SystemInterpreter
{
namespace
{
using namespace SystemKeys;

// Bounds the loops over adapters and monitors, whatever count the database holds.
constexpr std::uint32_t MaxDevices = 64;

struct Mode
{
    unsigned int width;
    unsigned int height;
};

// Indexed by DetailLevel, so the order and number of entries must follow that enum.
constexpr Mode LevelModes[] = {{1280, 720}, {1920, 1080}, {2560, 1440}, {3840, 2160}};

DetailLevel LevelForMemory(std::uint32_t memoryMiB)
{
    // Each bound belongs to the level above it: 2047 gives medium, 2048 high.
    if (memoryMiB < 1024)
        return DetailLow;
    if (memoryMiB < 2048)
        return DetailMedium;
    if (memoryMiB < 6144)
        return DetailHigh;
    return DetailUltra;
}

// Boards of these vendors that hide their memory are discrete ones more often than not.
DetailLevel LevelForVendor(const std::optional<std::string>& vendorId)
{
    return vendorId == std::string("0x10de") || vendorId == std::string("0x1002") ? DetailMedium : DetailLow;
}

std::optional<Mode> LargestMonitor(const Detection::IResultDatabase& database, unsigned int adapter)
{
    std::optional<Mode> largest;
    const std::uint32_t monitors = std::min(ReadNumber(database, MonitorCount).value_or(0), MaxDevices);
    for (std::uint32_t i = 0; i < monitors; ++i)
    {
        // A monitor with no adapter recorded is skipped too, since an empty optional equals no
        // number.
        if (ReadNumber(database, MonitorAdapterFormat, i) != adapter)
            continue;
        const auto width = ReadNumber(database, MonitorWidthFormat, i);
        const auto height = ReadNumber(database, MonitorHeightFormat, i);
        if (!width || !height || *width == 0 || *height == 0)
            continue;
        // The areas are computed in 64 bits so they cannot overflow; on a tie the earlier monitor
        // stays.
        if (!largest || std::uint64_t{*width} * *height > std::uint64_t{largest->width} * largest->height)
            largest = Mode{*width, *height};
    }
    return largest;
}
}  // namespace

std::optional<VideoSettings> RecommendVideoSettings(const Detection::IResultDatabase& database,
                                                    std::optional<ETestResult> videoMemoryVerdict)
{
    const std::uint32_t adapters = std::min(ReadNumber(database, GpuCount).value_or(0), MaxDevices);
    if (adapters == 0)
        return std::nullopt;

    VideoSettings settings;
    for (std::uint32_t i = 0; i < adapters; ++i)
    {
        const auto memory = ReadNumber(database, GpuMemoryFormat, i);
        // On a tie the lower index stays, and if no adapter reports memory the choice remains
        // adapter 0.
        if (memory && (!settings.memoryMiB || *memory > *settings.memoryMiB))
        {
            settings.adapter = i;
            settings.memoryMiB = memory;
        }
    }
    settings.adapterName = ReadText(database, GpuNameFormat, settings.adapter).value_or("");
    settings.detail = settings.memoryMiB ? LevelForMemory(*settings.memoryMiB)
                                         : LevelForVendor(ReadText(database, GpuVendorIdFormat, settings.adapter));
    // A game told its machine falls short of the video memory it needs must not be set up as if
    // it did not.
    if (videoMemoryVerdict == TestFailed)
        settings.detail = DetailLow;
    else if (videoMemoryVerdict == TestBelowRecommended)
        settings.detail = std::min(settings.detail, DetailMedium);

    const Mode cap = LevelModes[settings.detail];
    const std::optional<Mode> native = LargestMonitor(database, settings.adapter);
    if (!native)
    {
        settings.width = cap.width;
        settings.height = cap.height;
    }
    else if (native->height <= cap.height)
    {
        // Only the height was compared, so a 3440x1440 monitor keeps its full width at the high
        // level.
        settings.width = native->width;
        settings.height = native->height;
    }
    else
    {
        // Keep the monitor's shape; an even width suits every scaler.
        const std::uint64_t width = std::uint64_t{native->width} * cap.height / native->height;
        // The mask clears the lowest bit: 1360x768 at the low level gives 1360 * 720 / 768 = 1275,
        // stored as 1274.
        settings.width = static_cast<unsigned int>(width & ~std::uint64_t{1});
        settings.height = cap.height;
    }
    return settings;
}
}  // namespace SystemInterpreter
