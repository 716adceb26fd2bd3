/*
 * Judges a float against a single level, with two outcomes. Both constructors end in the one that
 * sets the type, and the verdict is stored in the base once Test is called.
 */
#include "detectionapi/interpretation/RequirementFloat.h"

#include <utility>

#include "detectionapi/interpretation/internal/FormatText.h"
#include "detectionapi/interpretation/internal/VerdictRules.h"

RequirementFloat::RequirementFloat(std::string tagName, std::string descriptionString, float requirement,
                                   float value)
    : InformationFloat(std::move(tagName), std::move(descriptionString), value), m_Requirement(requirement)
{
    SetType(InformationTypeRequirementFloat);
}

// The level is formatted with six decimals, so 2.5 becomes "2.500000"; the comparison uses the
// unrounded float.
RequirementFloat::RequirementFloat(std::string tagName, float requirement, float value)
    : RequirementFloat(std::move(tagName), InterpretationInternal::FormatText("%f", static_cast<double>(requirement)),
                       requirement, value)
{
}

RequirementFloat::RequirementFloat(const RequirementFloat& other) = default;
RequirementFloat& RequirementFloat::operator=(const RequirementFloat& other) = default;
RequirementFloat::~RequirementFloat() = default;

// Equality passes: value 2.5 meets requirement 2.5.
void RequirementFloat::Test() { SetTestResult(InterpretationInternal::JudgeRequirement(GetValue(), m_Requirement)); }

float RequirementFloat::GetRequirement() const { return m_Requirement; }
