#pragma once

#include "detectionapi/core/ETestResult.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Detection
{
class IResultDatabase;
}

namespace SystemInterpreter
{
/// The detail levels, in the order of their choice text.
enum DetailLevel : int
{
    DetailLow = 0,
    DetailMedium = 1,
    DetailHigh = 2,
    DetailUltra = 3
};

/// The choice text of the detail levels, as the registry shows them.
constexpr const char* DetailLevelChoices = "low;medium;high;ultra;";

/// Video settings recommended for the machine's best display adapter.
struct VideoSettings
{
    unsigned int adapter = 0;              ///< gpu index
    std::string adapterName;
    std::optional<std::uint32_t> memoryMiB;
    DetailLevel detail = DetailLow;
    unsigned int width = 0;
    unsigned int height = 0;
};

/// The adapter with the most video memory (the first when none tells) decides: its memory gives
/// the detail level (below 1 GiB low, below 2 GiB medium, below 6 GiB high, else ultra; unknown
/// memory: medium for an NVIDIA or AMD board, else low). The resolution is the native mode of
/// the largest monitor on that adapter, scaled down, keeping its shape, to the level's height
/// (720, 1080, 1440, 2160 lines); without a known monitor it is the level's 16:9 mode. Nothing
/// when the machine has no display adapter.
///
/// The level never goes above what the video memory requirement allows: with that requirement
/// failed it is low, below recommended at most medium; any other verdict, or none, leaves it.
/// The resolution then follows the level so capped.
std::optional<VideoSettings> RecommendVideoSettings(const Detection::IResultDatabase& database,
                                                    std::optional<ETestResult> videoMemoryVerdict = std::nullopt);
}  // namespace SystemInterpreter
