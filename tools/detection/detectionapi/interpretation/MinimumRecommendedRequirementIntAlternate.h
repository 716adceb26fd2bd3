#pragma once

#include <string>

#include "detectionapi/Export.h"
#include "detectionapi/interpretation/InformationString.h"

/// A signed 32-bit value judged against a minimum and a recommended level but displayed as a
/// text of its creator's choosing (the text value of its InformationString base); type
/// InformationTypeMinimumRecommendedInt.
class DETECTIONAPI_EXPORT MinimumRecommendedRequirementIntAlternate : public InformationString
{
public:
    /// The record displays alternateText; its verdict follows value.
    MinimumRecommendedRequirementIntAlternate(std::string tagName, std::string descriptionString, int minimum,
                                              int recommended, int value, std::string alternateText);
    /// Copies every field, the verdict included.
    MinimumRecommendedRequirementIntAlternate(const MinimumRecommendedRequirementIntAlternate& other);
    /// Copies every field, the verdict included.
    MinimumRecommendedRequirementIntAlternate& operator=(const MinimumRecommendedRequirementIntAlternate& other);
    ~MinimumRecommendedRequirementIntAlternate();

    /// Stores TestPassed when the value is not below the recommended level, else
    /// TestBelowRecommended when it is not below the minimum, else TestFailed.
    void Test() override;

    /// The minimum.
    int GetMinimumRequirement() const;
    /// The recommended level.
    int GetRecommendedRequirement() const;

private:
    int m_Minimum;
    int m_Recommended;
    int m_Value;
};
