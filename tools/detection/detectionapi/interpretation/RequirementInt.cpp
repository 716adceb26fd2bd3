/*
 * Judges an int plus a tolerance against a single level. The constructors funnel into the one
 * taking both description and tolerance, and Test works on a widened sum, leaving the stored value
 * unchanged.
 */
#include "detectionapi/interpretation/RequirementInt.h"

#include <cstdint>
#include <utility>

#include "detectionapi/interpretation/internal/FormatText.h"
#include "detectionapi/interpretation/internal/VerdictRules.h"

RequirementInt::RequirementInt(std::string tagName, std::string descriptionString, int requirement, int value)
    : RequirementInt(std::move(tagName), std::move(descriptionString), requirement, value, 0)
{
}

RequirementInt::RequirementInt(std::string tagName, std::string descriptionString, int requirement, int value,
                               int tolerance)
    : InformationInt(std::move(tagName), std::move(descriptionString), value),
      m_Requirement(requirement),
      m_Tolerance(tolerance)
{
    SetType(InformationTypeRequirementInt);
}

RequirementInt::RequirementInt(std::string tagName, int requirement, int value)
    : RequirementInt(std::move(tagName), requirement, value, 0)
{
}

// The description holds the bare requirement, so the tolerance does not show in it.
RequirementInt::RequirementInt(std::string tagName, int requirement, int value, int tolerance)
    : RequirementInt(std::move(tagName), InterpretationInternal::FormatText("%d", requirement), requirement, value, tolerance)
{
}

RequirementInt::RequirementInt(const RequirementInt& other) = default;
RequirementInt& RequirementInt::operator=(const RequirementInt& other) = default;
RequirementInt::~RequirementInt() = default;

void RequirementInt::Test()
{
    // Value 510 with tolerance 2 makes 512 and meets requirement 512; with tolerance 1 it makes
    // 511 and fails. Summing in 64 bits keeps extreme ints from wrapping.
    const std::int64_t amount = InterpretationInternal::WithTolerance(GetValue(), m_Tolerance);
    SetTestResult(InterpretationInternal::JudgeRequirement<std::int64_t>(amount, m_Requirement));
}

int RequirementInt::GetRequirement() const { return m_Requirement; }
