#include "CpuList.h"

#include "TextFiles.h"

#include <set>
#include <sstream>

namespace SystemTests::Linux
{
namespace
{
// A sanity bound: no kernel numbers its processors this high, and a corrupt range must not
// make us build a list of billions.
constexpr std::uint64_t MaxCpuNumber = 1u << 20;
}

std::vector<unsigned int> ParseCpuList(const std::string& text)
{
    std::set<unsigned int> cpus;
    std::istringstream parts(Trim(text));
    std::string part;
    while (std::getline(parts, part, ','))
    {
        const std::size_t dash = part.find('-');
        const std::optional<std::uint64_t> first = ParseNumber(part.substr(0, dash));
        const std::optional<std::uint64_t> last =
            dash == std::string::npos ? first : ParseNumber(part.substr(dash + 1));
        if (!first || !last || *last < *first || *last > MaxCpuNumber)
            return {};
        for (std::uint64_t cpu = *first; cpu <= *last; ++cpu)
            cpus.insert(static_cast<unsigned int>(cpu));
    }
    return std::vector<unsigned int>(cpus.begin(), cpus.end());
}
}  // namespace SystemTests::Linux
