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
      m_minimum(minimum),
      m_recommended(recommended),
      m_tolerance(tolerance)
{
    SetType(InformationTypeMinimumRecommendedInt);
}

MinimumRecommendedRequirementInt::MinimumRecommendedRequirementInt(std::string tagName, int minimum,
                                                                   int recommended, int value)
    : MinimumRecommendedRequirementInt(std::move(tagName), minimum, recommended, value, 0)
{
}

MinimumRecommendedRequirementInt::MinimumRecommendedRequirementInt(std::string tagName, int minimum,
                                                                   int recommended, int value, int tolerance)
    : MinimumRecommendedRequirementInt(std::move(tagName), RecordText::FormatText("%d, %d", minimum, recommended),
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
    const std::int64_t amount = VerdictRules::WithTolerance(GetValue(), m_tolerance);
    SetTestResult(VerdictRules::JudgeMinimumRecommended<std::int64_t>(amount, m_minimum, m_recommended));
}

int MinimumRecommendedRequirementInt::GetMinimumRequirement() const { return m_minimum; }

int MinimumRecommendedRequirementInt::GetRecommendedRequirement() const { return m_recommended; }

int MinimumRecommendedRequirementInt::GetTolerance() const { return m_tolerance; }
