#include "detectionapi/interpretation/InformationFloat.h"

#include <utility>

#include "detectionapi/interpretation/internal/FormatText.h"

InformationFloat::InformationFloat(std::string tagName, std::string descriptionString, float value)
    : Information(std::move(tagName), std::move(descriptionString)), m_value(value)
{
}

InformationFloat::InformationFloat(std::string tagName, float value)
    : Information(std::move(tagName)), m_value(value)
{
}

InformationFloat::InformationFloat(const InformationFloat& other) = default;
InformationFloat& InformationFloat::operator=(const InformationFloat& other) = default;
InformationFloat::~InformationFloat() = default;

void InformationFloat::Test() {}

std::string InformationFloat::GetValueString()
{
    return RecordText::FormatText("%f", static_cast<double>(m_value));
}

float InformationFloat::GetValue() const { return m_value; }
