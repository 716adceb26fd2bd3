#include "detectionapi/interpretation/InformationOs.h"

#include <utility>

InformationOs::InformationOs(std::string tagName, std::string descriptionString, InformationOsDefinition value)
    : Information(std::move(tagName), std::move(descriptionString)),
      m_name(std::move(value.name)),
      m_major(value.major),
      m_minor(value.minor)
{
    SetType(InformationTypeOs);
}

InformationOs::InformationOs(const InformationOs& other) = default;
InformationOs& InformationOs::operator=(const InformationOs& other) = default;
InformationOs::~InformationOs() = default;

void InformationOs::Test() {}

std::string InformationOs::GetValueString() { return m_name; }

InformationOsDefinition InformationOs::GetValue() const { return InformationOsDefinition{m_name, m_major, m_minor}; }
