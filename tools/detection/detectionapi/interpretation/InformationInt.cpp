/*
 * Carries an integer as a record and formats it as decimal text on request.
 */
#include "detectionapi/interpretation/InformationInt.h"

#include <utility>

#include "detectionapi/interpretation/internal/FormatText.h"

// SetType is not needed in either constructor: the base starts with InformationTypeNumber, a tag
// shared with InformationFloat, so the tag alone does not tell the two apart.
InformationInt::InformationInt(std::string tagName, std::string descriptionString, int value)
    : Information(std::move(tagName), std::move(descriptionString)), m_Value(value)
{
}

InformationInt::InformationInt(std::string tagName, int value)
    : Information(std::move(tagName)), m_Value(value)
{
}

InformationInt::InformationInt(const InformationInt& other) = default;
InformationInt& InformationInt::operator=(const InformationInt& other) = default;
InformationInt::~InformationInt() = default;

void InformationInt::Test() {}

std::string InformationInt::GetValueString() { return InterpretationInternal::FormatText("%d", m_Value); }

int InformationInt::GetValue() const { return m_Value; }
