/*
 * Carries a yes-or-no value as a record and turns it into a localized word at each request.
 */
#include "detectionapi/interpretation/InformationBool.h"

#include <utility>

#include "detectionapi/localization/LocalizedString.h"

InformationBool::InformationBool(std::string tagName, std::string descriptionString, bool value)
    : Information(std::move(tagName), std::move(descriptionString)), m_Value(value)
{
    // The base leaves InformationTypeNumber in place, so the tag must be replaced for hosts to
    // recognise a bool record.
    SetType(InformationTypeBool);
}

InformationBool::InformationBool(const InformationBool& other) = default;
InformationBool& InformationBool::operator=(const InformationBool& other) = default;
InformationBool::~InformationBool() = default;

void InformationBool::Test() {}

std::string InformationBool::GetValueString() { return GetLocalizedString(m_Value ? "yes" : "no"); }

bool InformationBool::GetValue() const { return m_Value; }
