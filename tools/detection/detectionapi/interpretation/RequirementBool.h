#pragma once

#include <string>

#include "detectionapi/Export.h"
#include "detectionapi/interpretation/InformationBool.h"

/// A bool value judged against a requirement; type InformationTypeBool (from its base).
class DETECTIONAPI_EXPORT RequirementBool : public InformationBool
{
public:
    /// A record with the given description.
    RequirementBool(std::string tagName, std::string descriptionString, bool requirement, bool value);
    /// Copies every field, the verdict included.
    RequirementBool(const RequirementBool& other);
    /// Copies every field, the verdict included.
    RequirementBool& operator=(const RequirementBool& other);
    ~RequirementBool();

    /// Stores TestFailed when the requirement is true and the value false, else TestPassed.
    void Test() override;

    /// The requirement.
    bool GetRequirement() const;

private:
    bool m_Requirement;
};
