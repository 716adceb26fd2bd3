/*
 * Shows a chosen text while judging a separate int against one level; the two are never compared,
 * so the creator must keep them consistent.
 */
#include "detectionapi/interpretation/RequirementIntAlternate.h"

#include <utility>

#include "detectionapi/interpretation/internal/VerdictRules.h"

RequirementIntAlternate::RequirementIntAlternate(std::string tagName, std::string descriptionString,
                                                 int requirement, int value, std::string alternateText)
    : InformationString(std::move(tagName), std::move(descriptionString), std::move(alternateText)),
      m_Value(value),
      m_Requirement(requirement)
{
    // Shared with RequirementInt, which has a different base, so this type does not identify the
    // class.
    SetType(InformationTypeRequirementInt);
}

RequirementIntAlternate::RequirementIntAlternate(const RequirementIntAlternate& other) = default;
RequirementIntAlternate& RequirementIntAlternate::operator=(const RequirementIntAlternate& other) = default;
RequirementIntAlternate::~RequirementIntAlternate() = default;

// Value 3 against requirement 4 fails, whatever the text says.
void RequirementIntAlternate::Test() { SetTestResult(InterpretationInternal::JudgeRequirement(m_Value, m_Requirement)); }

int RequirementIntAlternate::GetRequirement() const { return m_Requirement; }
