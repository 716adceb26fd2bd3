/*
 * Carries an operating system's name and version as a record, stored as separate fields and
 * reassembled on request.
 */
#include "detectionapi/interpretation/InformationOs.h"

#include <utility>

// The definition arrives by value, so its name can be moved out without touching the caller's
// object.
InformationOs::InformationOs(std::string tagName, std::string descriptionString, InformationOsDefinition value)
    : Information(std::move(tagName), std::move(descriptionString)),
      m_Name(std::move(value.name)),
      m_Major(value.major),
      m_Minor(value.minor)
{
    SetType(InformationTypeOs);
}

InformationOs::InformationOs(const InformationOs& other) = default;
InformationOs& InformationOs::operator=(const InformationOs& other) = default;
InformationOs::~InformationOs() = default;

void InformationOs::Test() {}

std::string InformationOs::GetValueString() { return m_Name; }

InformationOsDefinition InformationOs::GetValue() const { return InformationOsDefinition{m_Name, m_Major, m_Minor}; }
