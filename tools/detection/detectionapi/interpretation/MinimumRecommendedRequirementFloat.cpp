#include "detectionapi/interpretation/MinimumRecommendedRequirementFloat.h"

#include <utility>

#include "detectionapi/interpretation/internal/FormatText.h"
#include "detectionapi/interpretation/internal/VerdictRules.h"

MinimumRecommendedRequirementFloat::MinimumRecommendedRequirementFloat(std::string tagName,
                                                                       std::string descriptionString, float minimum,
                                                                       float recommended, float value)
    : InformationFloat(std::move(tagName), std::move(descriptionString), value),
      m_minimum(minimum),
      m_recommended(recommended)
{
    SetType(InformationTypeMinimumRecommendedFloat);
}

MinimumRecommendedRequirementFloat::MinimumRecommendedRequirementFloat(std::string tagName, float minimum,
                                                                       float recommended, float value)
    : MinimumRecommendedRequirementFloat(
          std::move(tagName),
          RecordText::FormatText("%f, %f", static_cast<double>(minimum), static_cast<double>(recommended)), minimum,
          recommended, value)
{
}

MinimumRecommendedRequirementFloat::MinimumRecommendedRequirementFloat(
    const MinimumRecommendedRequirementFloat& other) = default;
MinimumRecommendedRequirementFloat& MinimumRecommendedRequirementFloat::operator=(
    const MinimumRecommendedRequirementFloat& other) = default;
MinimumRecommendedRequirementFloat::~MinimumRecommendedRequirementFloat() = default;

void MinimumRecommendedRequirementFloat::Test()
{
    SetTestResult(VerdictRules::JudgeMinimumRecommended(GetValue(), m_minimum, m_recommended));
}

float MinimumRecommendedRequirementFloat::GetMinimumRequirement() const { return m_minimum; }

float MinimumRecommendedRequirementFloat::GetRecommendedRequirement() const { return m_recommended; }
