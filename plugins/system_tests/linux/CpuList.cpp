#include "CpuList.h"

#include "common/linux/TextFiles.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace SystemTests::Linux
{
using PluginCommon::Linux::ForEachPart;
using PluginCommon::Linux::ParseNumber;
using PluginCommon::Linux::TrimView;

namespace
{
// A sanity bound: no kernel numbers its processors this high, and a corrupt range must not
// make us build a list of billions.
constexpr std::uint64_t MaxCpuNumber = 1u << 20;
}

std::vector<unsigned int> ParseCpuList(const std::string& text)
{
    std::set<unsigned int> cpus;
    bool wellFormed = true;
    ForEachPart(TrimView(text), ',', [&](std::string_view part) {
        const std::size_t dash = part.find('-');
        const std::optional<std::uint64_t> first = ParseNumber(std::string(part.substr(0, dash)));
        const std::optional<std::uint64_t> last =
            dash == std::string_view::npos ? first : ParseNumber(std::string(part.substr(dash + 1)));
        if (!first || !last || *last < *first || *last > MaxCpuNumber)
            return wellFormed = false;
        for (std::uint64_t cpu = *first; cpu <= *last; ++cpu)
            cpus.insert(static_cast<unsigned int>(cpu));
        return true;
    });
    if (!wellFormed)
        return {};
    return std::vector<unsigned int>(cpus.begin(), cpus.end());
}

std::vector<unsigned int> ParseCpuMask(const std::string& text)
{
    std::vector<std::string> words;
    ForEachPart(TrimView(text), ',', [&](std::string_view word) {
        words.emplace_back(TrimView(word));
        return true;
    });
    if (words.empty() || words.size() * 32 > MaxCpuNumber)
        return {};
    std::vector<unsigned int> cpus;
    // The last word holds processors 0 to 31.
    for (std::size_t i = words.size(); i-- > 0;)
    {
        const std::optional<std::uint64_t> bits = words[i].size() <= 8 ? ParseNumber(words[i], 16) : std::nullopt;
        if (!bits)
            return {};
        const unsigned int base = static_cast<unsigned int>((words.size() - 1 - i) * 32);
        for (unsigned int bit = 0; bit < 32; ++bit)
            if ((*bits >> bit) & 1u)
                cpus.push_back(base + bit);
    }
    return cpus;
}

std::vector<unsigned int> Intersect(const std::vector<unsigned int>& a, const std::vector<unsigned int>& b)
{
    std::vector<unsigned int> both;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
    return both;
}
}  // namespace SystemTests::Linux
