#include "FailedRunMetrics.h"

#include "MachineFormats.h"

#include <filesystem>
#include <fstream>
#include <optional>

namespace DetectHost
{
namespace
{
// Far more than the metrics of any run; a bigger file is not one of ours.
constexpr std::size_t MetricsCap = 1u << 20;

std::optional<long long> LastSuccessInFile(const std::string& path)
{
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string text(MetricsCap, '\0');
    in.read(&text[0], static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return LastSuccessOf(text);
}
}  // namespace

std::string FailedRunMetrics(const std::string& previousPath, long long now)
{
    return FormatFailedRunPrometheus(now, LastSuccessInFile(previousPath));
}
}  // namespace DetectHost
