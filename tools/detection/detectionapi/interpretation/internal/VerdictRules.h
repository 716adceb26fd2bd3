#pragma once

#include <cstdint>

#include "detectionapi/core/ETestResult.h"

namespace InterpretationInternal
{

// The comparisons ask "is the amount below?" and nothing else, so that a float side that is not a
// number (every comparison with it is false) counts as not below.

/// TestFailed when amount is below requirement, else TestPassed.
template <typename T>
ETestResult JudgeRequirement(T amount, T requirement)
{
    return amount < requirement ? TestFailed : TestPassed;
}

/// The recommended level is asked first: an amount not below it passes even when a creator gave a
/// recommended level below the minimum.
template <typename T>
ETestResult JudgeMinimumRecommended(T amount, T minimum, T recommended)
{
    if (!(amount < recommended))
        return TestPassed;
    if (!(amount < minimum))
        return TestBelowRecommended;
    return TestFailed;
}

/// Value plus tolerance in 64 bits: the sum of two 32-bit integers always fits, so the verdict is
/// that of the true sum.
inline std::int64_t WithTolerance(int value, int tolerance)
{
    return static_cast<std::int64_t>(value) + tolerance;
}

}  // namespace InterpretationInternal
