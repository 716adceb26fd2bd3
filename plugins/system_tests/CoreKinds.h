#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace SystemTests
{
/// Physical cores of each kind of a machine whose processors are of two kinds.
struct CoreKinds
{
    unsigned int performance = 0;
    unsigned int efficiency = 0;
};

/// The kinds told by a figure per core (capacity, clock, efficiency class): the higher is the
/// performance kind. Nothing unless every core has the figure and there are exactly two values.
std::optional<CoreKinds> KindsByFigure(const std::vector<std::optional<std::uint64_t>>& figureOfCore);
}  // namespace SystemTests
