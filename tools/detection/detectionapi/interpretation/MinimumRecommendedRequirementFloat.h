#pragma once

#include <string>

#include "detectionapi/Export.h"
#include "detectionapi/interpretation/InformationFloat.h"

/// A 32-bit float value judged against a minimum and a recommended level; type
/// InformationTypeMinimumRecommendedFloat.
class DETECTIONAPI_EXPORT MinimumRecommendedRequirementFloat : public InformationFloat
{
public:
    /// A record with the given description.
    MinimumRecommendedRequirementFloat(std::string tagName, std::string descriptionString, float minimum,
                                       float recommended, float value);
    /// Description "%f, %f" of the minimum and the recommended level.
    MinimumRecommendedRequirementFloat(std::string tagName, float minimum, float recommended, float value);
    /// Copies every field, the verdict included.
    MinimumRecommendedRequirementFloat(const MinimumRecommendedRequirementFloat& other);
    /// Copies every field, the verdict included.
    MinimumRecommendedRequirementFloat& operator=(const MinimumRecommendedRequirementFloat& other);
    ~MinimumRecommendedRequirementFloat();

    /// Stores TestPassed when the value is not below the recommended level, else
    /// TestBelowRecommended when it is not below the minimum, else TestFailed; a side that is not
    /// a number counts as not below.
    void Test() override;

    /// The minimum.
    float GetMinimumRequirement() const;
    /// The recommended level.
    float GetRecommendedRequirement() const;

private:
    float m_Minimum;
    float m_Recommended;
};
