/*
 * Parses the kernel's two ways of writing a set of processors, ranges and hexadecimal masks, into
 * ascending vectors of numbers. KernelCpuLimit supplies the exclusive bound the parsers check
 * against, and Intersect relies on the ascending order they produce. Input that breaks a rule
 * yields an empty vector, never a part of the list.
 */
#include "CpuList.h"

#include "common/linux/TextFiles.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace SystemTests::Linux
{
using PluginCommon::Linux::ForEachPart;
using PluginCommon::Linux::ParseNumber;
using PluginCommon::Linux::ReadNumber;
using PluginCommon::Linux::TrimView;

namespace
{
// No kernel numbers its processors this high (NR_CPUS is at most 2^13 today); a kernel_max
// beyond it is not believed.
constexpr std::uint64_t MaxCpuNumber = 1u << 20;
}

std::vector<unsigned int> ParseCpuList(const std::string& text, unsigned int limit)
{
    // Ranges first, merged once sorted: a list repeating one wide range costs its text, not the
    // range's width times its repeats.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
    bool wellFormed = true;
    ForEachPart(TrimView(text), ',', [&](std::string_view part) {
        // Without a dash the whole part is the first number and also the last, so "8" is the range
        // 8 to 8.
        const std::size_t dash = part.find('-');
        const std::optional<std::uint64_t> first = ParseNumber(std::string(part.substr(0, dash)));
        const std::optional<std::uint64_t> last =
            dash == std::string_view::npos ? first : ParseNumber(std::string(part.substr(dash + 1)));
        // Checking last against limit covers first too, as first is not above it, and keeps the
        // later casts within range.
        if (!first || !last || *last < *first || *last >= limit)
            return wellFormed = false;
        ranges.emplace_back(*first, *last);
        return true;
    });
    if (!wellFormed)
        return {};
    std::sort(ranges.begin(), ranges.end());
    std::vector<unsigned int> cpus;
    // Skips what earlier ranges listed: "0-3,2-5" gives 0 to 3, then next is 4 and the second
    // range adds only 4 and 5.
    std::uint64_t next = 0;  // the first number not yet listed
    for (const auto& [first, last] : ranges)
        for (std::uint64_t cpu = std::max(first, next); cpu <= last; ++cpu)
        {
            cpus.push_back(static_cast<unsigned int>(cpu));
            next = cpu + 1;
        }
    return cpus;
}

unsigned int KernelCpuLimit(const std::string& cpuDirectory)
{
    const std::optional<std::uint64_t> highest = ReadNumber(cpuDirectory + "/kernel_max");
    if (!highest || *highest >= MaxCpuNumber)
        return DefaultCpuLimit;
    // kernel_max is the highest number itself, the limit is one past it: 8191 gives 8192.
    return static_cast<unsigned int>(*highest + 1);
}

std::vector<unsigned int> ParseCpuMask(const std::string& text, unsigned int limit)
{
    std::vector<std::string> words;
    ForEachPart(TrimView(text), ',', [&](std::string_view word) {
        words.emplace_back(TrimView(word));
        return true;
    });
    // Bounds the work before any word is parsed, and keeps base below within unsigned int.
    if (words.empty() || words.size() * 32 > MaxCpuNumber)
        return {};
    std::vector<unsigned int> cpus;
    // The last word holds processors 0 to 31.
    for (std::size_t i = words.size(); i-- > 0;)
    {
        // More than eight hexadecimal digits would not fit the 32 processors a word stands for.
        const std::optional<std::uint64_t> bits = words[i].size() <= 8 ? ParseNumber(words[i], 16) : std::nullopt;
        if (!bits)
            return {};
        // In "00000001,80000000" the last word has base 0 and gives 31, the first has base 32 and
        // gives 32.
        const unsigned int base = static_cast<unsigned int>((words.size() - 1 - i) * 32);
        for (unsigned int bit = 0; bit < 32; ++bit)
            if ((*bits >> bit) & 1u)
            {
                // Only a set bit beyond the limit is an error; leading zero words are accepted.
                if (base + bit >= limit)
                    return {};
                cpus.push_back(base + bit);
            }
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
