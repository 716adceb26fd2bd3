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
      m_requirement(requirement),
      m_tolerance(tolerance)
{
    SetType(InformationTypeRequirementInt);
}

RequirementInt::RequirementInt(std::string tagName, int requirement, int value)
    : RequirementInt(std::move(tagName), requirement, value, 0)
{
}

RequirementInt::RequirementInt(std::string tagName, int requirement, int value, int tolerance)
    : RequirementInt(std::move(tagName), RecordText::FormatText("%d", requirement), requirement, value, tolerance)
{
}

RequirementInt::RequirementInt(const RequirementInt& other) = default;
RequirementInt& RequirementInt::operator=(const RequirementInt& other) = default;
RequirementInt::~RequirementInt() = default;

void RequirementInt::Test()
{
    const std::int64_t amount = VerdictRules::WithTolerance(GetValue(), m_tolerance);
    SetTestResult(VerdictRules::JudgeRequirement<std::int64_t>(amount, m_requirement));
}

int RequirementInt::GetRequirement() const { return m_requirement; }
