/*
 * Keeps the number that is judged apart from the text that is shown. The text goes to the string
 * base, and Test compares the private int with the two levels without reading the text.
 */
#include "detectionapi/interpretation/MinimumRecommendedRequirementIntAlternate.h"

#include <utility>

#include "detectionapi/interpretation/internal/VerdictRules.h"

MinimumRecommendedRequirementIntAlternate::MinimumRecommendedRequirementIntAlternate(
    std::string tagName, std::string descriptionString, int minimum, int recommended, int value,
    std::string alternateText)
    : InformationString(std::move(tagName), std::move(descriptionString), std::move(alternateText)),
      m_Minimum(minimum),
      m_Recommended(recommended),
      m_Value(value)
{
    // MinimumRecommendedRequirementInt sets this same type but has another base, so the type alone
    // does not tell which class a record is, and a cast must not rest on it.
    SetType(InformationTypeMinimumRecommendedInt);
}

MinimumRecommendedRequirementIntAlternate::MinimumRecommendedRequirementIntAlternate(
    const MinimumRecommendedRequirementIntAlternate& other) = default;
MinimumRecommendedRequirementIntAlternate& MinimumRecommendedRequirementIntAlternate::operator=(
    const MinimumRecommendedRequirementIntAlternate& other) = default;
MinimumRecommendedRequirementIntAlternate::~MinimumRecommendedRequirementIntAlternate() = default;

// No tolerance applies here: with levels 2 and 4, a value of 3 gives TestBelowRecommended.
void MinimumRecommendedRequirementIntAlternate::Test()
{
    SetTestResult(InterpretationInternal::JudgeMinimumRecommended(m_Value, m_Minimum, m_Recommended));
}

int MinimumRecommendedRequirementIntAlternate::GetMinimumRequirement() const { return m_Minimum; }

int MinimumRecommendedRequirementIntAlternate::GetRecommendedRequirement() const { return m_Recommended; }
