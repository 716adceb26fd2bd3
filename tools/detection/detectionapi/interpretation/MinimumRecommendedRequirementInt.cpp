/*
 * Judges an int value, eased by a tolerance, against two levels. Each constructor ends in the one
 * taking a description and a tolerance, which fills the fields and sets the type. Test then adds
 * the tolerance to the value in 64 bits, applies the shared verdict rule and stores the result in
 * the base; the stored value itself stays as given.
 */
#include "detectionapi/interpretation/MinimumRecommendedRequirementInt.h"

#include <cstdint>
#include <utility>

#include "detectionapi/interpretation/internal/FormatText.h"
#include "detectionapi/interpretation/internal/VerdictRules.h"

MinimumRecommendedRequirementInt::MinimumRecommendedRequirementInt(std::string tagName,
                                                                   std::string descriptionString, int minimum,
                                                                   int recommended, int value)
    : MinimumRecommendedRequirementInt(std::move(tagName), std::move(descriptionString), minimum, recommended, value,
                                       0)
{
}

MinimumRecommendedRequirementInt::MinimumRecommendedRequirementInt(std::string tagName,
                                                                   std::string descriptionString, int minimum,
                                                                   int recommended, int value, int tolerance)
    : InformationInt(std::move(tagName), std::move(descriptionString), value),
      m_Minimum(minimum),
      m_Recommended(recommended),
      m_Tolerance(tolerance)
{
    // Runs after the base constructor, so this type replaces the one set there. The delegating
    // constructors rely on it and set none themselves.
    SetType(InformationTypeMinimumRecommendedInt);
}

MinimumRecommendedRequirementInt::MinimumRecommendedRequirementInt(std::string tagName, int minimum,
                                                                   int recommended, int value)
    : MinimumRecommendedRequirementInt(std::move(tagName), minimum, recommended, value, 0)
{
}

// The text shows the levels alone: 1000 and 2000 give "1000, 2000" whatever the tolerance is, so a
// reader of the description cannot see that a slightly lower value may pass.
MinimumRecommendedRequirementInt::MinimumRecommendedRequirementInt(std::string tagName, int minimum,
                                                                   int recommended, int value, int tolerance)
    : MinimumRecommendedRequirementInt(std::move(tagName), InterpretationInternal::FormatText("%d, %d", minimum, recommended),
                                       minimum, recommended, value, tolerance)
{
}

MinimumRecommendedRequirementInt::MinimumRecommendedRequirementInt(const MinimumRecommendedRequirementInt& other) =
    default;
MinimumRecommendedRequirementInt& MinimumRecommendedRequirementInt::operator=(
    const MinimumRecommendedRequirementInt& other) = default;
MinimumRecommendedRequirementInt::~MinimumRecommendedRequirementInt() = default;

void MinimumRecommendedRequirementInt::Test()
{
    // Value 1950 with tolerance 100 gives 2050, which passes a recommended level of 2000. A
    // negative tolerance makes the check stricter. The 64-bit sum keeps 2147483647 + 1 from
    // overflowing.
    const std::int64_t amount = InterpretationInternal::WithTolerance(GetValue(), m_Tolerance);
    // The explicit template argument widens the int levels to match the 64-bit sum.
    SetTestResult(InterpretationInternal::JudgeMinimumRecommended<std::int64_t>(amount, m_Minimum, m_Recommended));
}

int MinimumRecommendedRequirementInt::GetMinimumRequirement() const { return m_Minimum; }

int MinimumRecommendedRequirementInt::GetRecommendedRequirement() const { return m_Recommended; }

int MinimumRecommendedRequirementInt::GetTolerance() const { return m_Tolerance; }
