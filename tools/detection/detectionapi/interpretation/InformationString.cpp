/*
 * Carries a text as a record and returns it unformatted and unlocalized.
 */
#include "detectionapi/interpretation/InformationString.h"

#include <utility>

InformationString::InformationString(std::string tagName, std::string descriptionString, std::string value)
    : Information(std::move(tagName), std::move(descriptionString)), m_Value(std::move(value))
{
    SetType(InformationTypeString);
}

// With two strings the second is the value, not the description; a description needs the
// three-argument form. Both forms must set the tag, since the base would leave
// InformationTypeNumber.
InformationString::InformationString(std::string tagName, std::string value)
    : Information(std::move(tagName)), m_Value(std::move(value))
{
    SetType(InformationTypeString);
}

InformationString::InformationString(const InformationString& other) = default;
InformationString& InformationString::operator=(const InformationString& other) = default;
InformationString::~InformationString() = default;

void InformationString::Test() {}

std::string InformationString::GetValueString() { return m_Value; }

std::string InformationString::GetValue() const { return m_Value; }
