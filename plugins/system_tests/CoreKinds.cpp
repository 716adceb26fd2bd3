/*
 * Splits cores into two kinds by comparing one figure per core.
 */
#include "CoreKinds.h"

#include <set>

namespace SystemTests
{
std::optional<CoreKinds> KindsByFigure(const std::vector<std::optional<std::uint64_t>>& figureOfCore)
{
    std::set<std::uint64_t> values;
    for (const std::optional<std::uint64_t>& figure : figureOfCore)
    {
        if (!figure)
            return std::nullopt;
        values.insert(*figure);
    }
    if (values.size() != 2)
        return std::nullopt;
    CoreKinds kinds;
    // The set is sorted, so its last element is the higher figure: 1024, 1024, 512 count as two
    // performance cores and one efficiency core.
    for (const std::optional<std::uint64_t>& figure : figureOfCore)
        ++(*figure == *values.rbegin() ? kinds.performance : kinds.efficiency);
    return kinds;
}
}  // namespace SystemTests
