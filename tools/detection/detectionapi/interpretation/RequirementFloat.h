#pragma once

#include <string>

#include "detectionapi/Export.h"
#include "detectionapi/interpretation/InformationFloat.h"

/// A 32-bit float value judged against one requirement; type InformationTypeRequirementFloat.
class DETECTIONAPI_EXPORT RequirementFloat : public InformationFloat
{
public:
    /// A record with the given description.
    RequirementFloat(std::string tagName, std::string descriptionString, float requirement, float value);
    /// Description "%f" of the requirement.
    RequirementFloat(std::string tagName, float requirement, float value);
    /// Copies every field, the verdict included.
    RequirementFloat(const RequirementFloat& other);
    /// Copies every field, the verdict included.
    RequirementFloat& operator=(const RequirementFloat& other);
    ~RequirementFloat();

    /// Stores TestFailed when the value is below the requirement, else TestPassed; a side that is
    /// not a number counts as not below.
    void Test() override;

    /// The requirement.
    float GetRequirement() const;

private:
    float m_Requirement;
};
