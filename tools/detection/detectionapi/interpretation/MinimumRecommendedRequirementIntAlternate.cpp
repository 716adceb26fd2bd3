#include "detectionapi/interpretation/MinimumRecommendedRequirementIntAlternate.h"

#include <utility>

#include "detectionapi/interpretation/internal/VerdictRules.h"

MinimumRecommendedRequirementIntAlternate::MinimumRecommendedRequirementIntAlternate(
    std::string tagName, std::string descriptionString, int minimum, int recommended, int value,
    std::string alternateText)
    : InformationString(std::move(tagName), std::move(descriptionString), std::move(alternateText)),
      m_minimum(minimum),
      m_recommended(recommended),
      m_value(value)
{
    SetType(InformationTypeMinimumRecommendedInt);
}

MinimumRecommendedRequirementIntAlternate::MinimumRecommendedRequirementIntAlternate(
    const MinimumRecommendedRequirementIntAlternate& other) = default;
MinimumRecommendedRequirementIntAlternate& MinimumRecommendedRequirementIntAlternate::operator=(
    const MinimumRecommendedRequirementIntAlternate& other) = default;
MinimumRecommendedRequirementIntAlternate::~MinimumRecommendedRequirementIntAlternate() = default;

void MinimumRecommendedRequirementIntAlternate::Test()
{
    SetTestResult(VerdictRules::JudgeMinimumRecommended(m_value, m_minimum, m_recommended));
}

int MinimumRecommendedRequirementIntAlternate::GetMinimumRequirement() const { return m_minimum; }

int MinimumRecommendedRequirementIntAlternate::GetRecommendedRequirement() const { return m_recommended; }
