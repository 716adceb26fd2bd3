/*
 * Judges a bool that is either required or not, keeping the type set by its base.
 */
#include "detectionapi/interpretation/RequirementBool.h"

#include <utility>

RequirementBool::RequirementBool(std::string tagName, std::string descriptionString, bool requirement, bool value)
    : InformationBool(std::move(tagName), std::move(descriptionString), value), m_Requirement(requirement)
{
}

RequirementBool::RequirementBool(const RequirementBool& other) = default;
RequirementBool& RequirementBool::operator=(const RequirementBool& other) = default;
RequirementBool::~RequirementBool() = default;

// Fails in one case of four: required but false. When nothing is required, a true value passes
// too.
void RequirementBool::Test() { SetTestResult(m_Requirement && !GetValue() ? TestFailed : TestPassed); }

bool RequirementBool::GetRequirement() const { return m_Requirement; }
