/*
 * Judges an operating system version against a required one by major, then minor number; no other
 * field affects the verdict.
 */
#include "detectionapi/interpretation/RequirementOs.h"

#include <utility>

RequirementOs::RequirementOs(std::string tagName, std::string descriptionString, InformationOsDefinition requirement,
                             InformationOsDefinition value)
    : InformationOs(std::move(tagName), std::move(descriptionString), std::move(value)),
      m_Requirement(std::move(requirement))
{
}

RequirementOs::RequirementOs(const RequirementOs& other) = default;
RequirementOs& RequirementOs::operator=(const RequirementOs& other) = default;
RequirementOs::~RequirementOs() = default;

void RequirementOs::Test()
{
    const InformationOsDefinition current = GetValue();
    bool below;
    // Minor numbers count only when the majors are equal: 10.0 passes against 6.3, while 6.1 fails
    // against 6.2. Equal versions pass.
    if (current.major != m_Requirement.major)
        below = current.major < m_Requirement.major;
    else
        below = current.minor < m_Requirement.minor;
    SetTestResult(below ? TestFailed : TestPassed);
}

InformationOsDefinition RequirementOs::GetRequirement() const { return m_Requirement; }
