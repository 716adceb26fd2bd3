#pragma once

#include <string>

#include "detectionapi/Export.h"
#include "detectionapi/interpretation/InformationInt.h"

/// A signed 32-bit value judged against one requirement; type InformationTypeRequirementInt.
/// The value plus the tolerance must not be below the requirement.
class DETECTIONAPI_EXPORT RequirementInt : public InformationInt
{
public:
    /// Tolerance 0.
    RequirementInt(std::string tagName, std::string descriptionString, int requirement, int value);
    /// The tolerance is added to the value before the comparison.
    RequirementInt(std::string tagName, std::string descriptionString, int requirement, int value, int tolerance);
    /// Description "%d" of the requirement; tolerance 0.
    RequirementInt(std::string tagName, int requirement, int value);
    /// Description "%d" of the requirement.
    RequirementInt(std::string tagName, int requirement, int value, int tolerance);
    /// Copies every field, the verdict included.
    RequirementInt(const RequirementInt& other);
    /// Copies every field, the verdict included.
    RequirementInt& operator=(const RequirementInt& other);
    ~RequirementInt();

    /// Stores TestFailed when value + tolerance (summed without overflow) is below the
    /// requirement, else TestPassed.
    void Test() override;

    /// The requirement.
    int GetRequirement() const;

private:
    int m_Requirement;
    int m_Tolerance;
};
