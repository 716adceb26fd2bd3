#pragma once

#include <string>

#include "detectionapi/Export.h"
#include "detectionapi/interpretation/InformationInt.h"

/// A signed 32-bit value judged against a minimum and a recommended level; type
/// InformationTypeMinimumRecommendedInt. The value plus the tolerance is what is judged.
class DETECTIONAPI_EXPORT MinimumRecommendedRequirementInt : public InformationInt
{
public:
    /// Tolerance 0.
    MinimumRecommendedRequirementInt(std::string tagName, std::string descriptionString, int minimum,
                                     int recommended, int value);
    /// The tolerance is added to the value before the comparisons.
    MinimumRecommendedRequirementInt(std::string tagName, std::string descriptionString, int minimum,
                                     int recommended, int value, int tolerance);
    /// Description "%d, %d" of the minimum and the recommended level; tolerance 0.
    MinimumRecommendedRequirementInt(std::string tagName, int minimum, int recommended, int value);
    /// Description "%d, %d" of the minimum and the recommended level.
    MinimumRecommendedRequirementInt(std::string tagName, int minimum, int recommended, int value, int tolerance);
    /// Copies every field, the verdict included.
    MinimumRecommendedRequirementInt(const MinimumRecommendedRequirementInt& other);
    /// Copies every field, the verdict included.
    MinimumRecommendedRequirementInt& operator=(const MinimumRecommendedRequirementInt& other);
    ~MinimumRecommendedRequirementInt();

    /// With s = value + tolerance (summed without overflow): stores TestPassed when s is not below
    /// the recommended level, else TestBelowRecommended when s is not below the minimum, else
    /// TestFailed.
    void Test() override;

    /// The minimum.
    int GetMinimumRequirement() const;
    /// The recommended level.
    int GetRecommendedRequirement() const;
    /// What is added to the value before the comparisons.
    int GetTolerance() const;

private:
    int m_Minimum;
    int m_Recommended;
    int m_Tolerance;
};
