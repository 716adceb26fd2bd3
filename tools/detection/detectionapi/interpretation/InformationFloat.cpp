/*
 * Carries a float as a record and formats it as text on request.
 */
#include "detectionapi/interpretation/InformationFloat.h"

#include <utility>

#include "detectionapi/interpretation/internal/FormatText.h"

// Neither constructor calls SetType, because the base's default, InformationTypeNumber, is already
// the right tag.
InformationFloat::InformationFloat(std::string tagName, std::string descriptionString, float value)
    : Information(std::move(tagName), std::move(descriptionString)), m_Value(value)
{
}

InformationFloat::InformationFloat(std::string tagName, float value)
    : Information(std::move(tagName)), m_Value(value)
{
}

InformationFloat::InformationFloat(const InformationFloat& other) = default;
InformationFloat& InformationFloat::operator=(const InformationFloat& other) = default;
InformationFloat::~InformationFloat() = default;

void InformationFloat::Test() {}

std::string InformationFloat::GetValueString()
{
    // The %f conversion takes a double, hence the explicit widening; 1.5 reads as 1.500000.
    return InterpretationInternal::FormatText("%f", static_cast<double>(m_Value));
}

float InformationFloat::GetValue() const { return m_Value; }
