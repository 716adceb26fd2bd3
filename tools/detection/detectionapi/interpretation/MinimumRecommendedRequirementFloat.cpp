/*
 * Holds a float value with two levels and turns them into a three-way verdict. The base keeps the
 * value and the verdict, while this class adds the levels and its own type. Construction judges
 * nothing: a caller runs Test, which passes the stored numbers to the shared verdict rule and
 * stores the answer in the base.
 */
#include "detectionapi/interpretation/MinimumRecommendedRequirementFloat.h"

#include <utility>

#include "detectionapi/interpretation/internal/FormatText.h"
#include "detectionapi/interpretation/internal/VerdictRules.h"

MinimumRecommendedRequirementFloat::MinimumRecommendedRequirementFloat(std::string tagName,
                                                                       std::string descriptionString, float minimum,
                                                                       float recommended, float value)
    : InformationFloat(std::move(tagName), std::move(descriptionString), value),
      m_Minimum(minimum),
      m_Recommended(recommended)
{
    SetType(InformationTypeMinimumRecommendedFloat);
}

// Builds the text from the levels, then delegates, so the type is set in one place. Levels 1.5 and
// 2 give "1.500000, 2.000000".
MinimumRecommendedRequirementFloat::MinimumRecommendedRequirementFloat(std::string tagName, float minimum,
                                                                       float recommended, float value)
    : MinimumRecommendedRequirementFloat(
          std::move(tagName),
          InterpretationInternal::FormatText("%f, %f", static_cast<double>(minimum), static_cast<double>(recommended)), minimum,
          recommended, value)
{
}

MinimumRecommendedRequirementFloat::MinimumRecommendedRequirementFloat(
    const MinimumRecommendedRequirementFloat& other) = default;
MinimumRecommendedRequirementFloat& MinimumRecommendedRequirementFloat::operator=(
    const MinimumRecommendedRequirementFloat& other) = default;
MinimumRecommendedRequirementFloat::~MinimumRecommendedRequirementFloat() = default;

// The recommended level is tried first: with levels 1.5 and 2, a value of 1.75 gives
// TestBelowRecommended.
void MinimumRecommendedRequirementFloat::Test()
{
    SetTestResult(InterpretationInternal::JudgeMinimumRecommended(GetValue(), m_Minimum, m_Recommended));
}

float MinimumRecommendedRequirementFloat::GetMinimumRequirement() const { return m_Minimum; }

float MinimumRecommendedRequirementFloat::GetRecommendedRequirement() const { return m_Recommended; }
