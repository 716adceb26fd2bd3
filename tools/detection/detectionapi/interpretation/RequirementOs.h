#pragma once

#include <string>

#include "detectionapi/Export.h"
#include "detectionapi/interpretation/InformationOs.h"
#include "detectionapi/interpretation/InformationOsDefinition.h"

/// An operating system version judged against a required version; type InformationTypeOs (from
/// its base).
class DETECTIONAPI_EXPORT RequirementOs : public InformationOs
{
public:
    /// A record with the given description; value is the current system.
    RequirementOs(std::string tagName, std::string descriptionString, InformationOsDefinition requirement,
                  InformationOsDefinition value);
    /// Copies every field, the verdict included.
    RequirementOs(const RequirementOs& other);
    /// Copies every field, the verdict included.
    RequirementOs& operator=(const RequirementOs& other);
    ~RequirementOs();

    /// Stores TestFailed when the current version is below the required one (major first, then
    /// minor, as unsigned numbers), else TestPassed. The names take no part.
    void Test() override;

    /// The required definition.
    InformationOsDefinition GetRequirement() const;

private:
    InformationOsDefinition m_Requirement;
};
