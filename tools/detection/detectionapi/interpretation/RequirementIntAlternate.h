#pragma once

#include <string>

#include "detectionapi/Export.h"
#include "detectionapi/interpretation/InformationString.h"

/// A signed 32-bit value judged against one requirement but displayed as a text of its creator's
/// choosing (the text value of its InformationString base); type InformationTypeRequirementInt.
class DETECTIONAPI_EXPORT RequirementIntAlternate : public InformationString
{
public:
    /// The record displays alternateText; its verdict follows value.
    RequirementIntAlternate(std::string tagName, std::string descriptionString, int requirement, int value,
                            std::string alternateText);
    /// Copies every field, the verdict included.
    RequirementIntAlternate(const RequirementIntAlternate& other);
    /// Copies every field, the verdict included.
    RequirementIntAlternate& operator=(const RequirementIntAlternate& other);
    ~RequirementIntAlternate();

    /// Stores TestFailed when the value is below the requirement, else TestPassed.
    void Test() override;

    /// The requirement.
    int GetRequirement() const;

private:
    int m_Value;
    int m_Requirement;
};
